#pragma once
// Which qBittorrent Web API path carries each operation, and in which form field the task
// hashes travel.

#include "isolate/downloader/funcs/qb_api_version.h"
#include "isolate/worker_enums.h"

#include <QString>
#include <optional>

struct QbActionPath {
  QString path;
  /// "hashes" or "hash"; the hashes are joined by "|".
  QString idField;
};

/// None for the operations a qBittorrent server does not carry out as a simple action.
/// `pause` chooses between the pause and resume paths of `pauseAndStart`, which `version`
/// names (stop and start from qBittorrent 5).
std::optional<QbActionPath> qbActionPath(MissionType type, bool pause, const QbApiVersion& version);
