#include "isolate/downloader/funcs/qb_torrent_status.h"

TorrentStatus getTorrentStatusFromRawValue(QStringView raw) {
  const int index = torrentStatusNames.indexOf(raw);
  return index < 0 ? TorrentStatus::unknown : TorrentStatus(index);
}
