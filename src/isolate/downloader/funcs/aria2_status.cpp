/*
 * Passes the status text as UTF-8 to aria2Status, which does the mapping.
 */
#include "data_model/aria2_status.h"
#include "isolate/downloader/aria2.h"

TorrentStatus getAria2Status(const QString& status) {
  const QByteArray text = status.toUtf8();
  return aria2Status(std::string_view(text.constData(), std::size_t(text.size())));
}
