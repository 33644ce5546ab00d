/*
 * Turns a state text into a TorrentStatus, trying three aliases before the name table.
 */
#include "data_model/qb_status.h"

TorrentStatus qbStatus(std::string_view raw) {
  if (raw == "stoppedUP") return TorrentStatus::pausedUP;
  if (raw == "stoppedDL") return TorrentStatus::pausedDL;
  if (raw == "forcedMetaDL") return TorrentStatus::metaDL;
  for (int i = 0; i < torrentStatusNames.count(); ++i) {
    // The index is cast to the enum, so names must follow its values.
    if (raw == torrentStatusNames.names[std::size_t(i)]) return TorrentStatus(i);
  }
  return TorrentStatus::unknown;
}
