/*
 * Passes the state text as UTF-8 to qbStatus, which does the mapping.
 */
#include "isolate/downloader/funcs/qb_torrent_status.h"

#include "data_model/qb_status.h"

TorrentStatus getTorrentStatusFromRawValue(QStringView raw) {
  return qbStatus(raw.toUtf8().toStdString());
}
