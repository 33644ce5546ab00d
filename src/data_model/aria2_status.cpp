/*
 * Translates by exact, case-sensitive comparison; a "complete" download becomes stalledUP, and an
 * empty text gives unknown like any other unmatched one.
 */
#include "data_model/aria2_status.h"

TorrentStatus aria2Status(std::string_view s) {
  if (s == "active") return TorrentStatus::downloading;
  if (s == "waiting") return TorrentStatus::queuedDL;
  if (s == "paused") return TorrentStatus::paused;
  if (s == "error") return TorrentStatus::error;
  if (s == "complete") return TorrentStatus::stalledUP;
  if (s == "removed") return TorrentStatus::removed;
  return TorrentStatus::unknown;
}
