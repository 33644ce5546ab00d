#include "isolate/downloader/aria2.h"

TorrentStatus getAria2Status(const QString& status) {
  if (status == QLatin1String("active")) return TorrentStatus::downloading;
  if (status == QLatin1String("waiting")) return TorrentStatus::queuedDL;
  if (status == QLatin1String("paused")) return TorrentStatus::paused;
  if (status == QLatin1String("error")) return TorrentStatus::error;
  if (status == QLatin1String("complete")) return TorrentStatus::stalledUP;
  if (status == QLatin1String("removed")) return TorrentStatus::removed;
  return TorrentStatus::unknown;
}
