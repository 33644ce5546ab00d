#pragma once
// Which qBittorrent Web API path carries each operation, and in which form field the task
// hashes travel.

#include "isolate/worker_enums.h"

#include <QString>
#include <optional>

struct QbActionPath {
  QString path;
  /// "hashes" or "hash"; the hashes are joined by "|".
  QString idField;
};

/// None for the operations a qBittorrent server does not carry out as a simple action.
/// `pause` chooses between the pause and resume paths of `pauseAndStart`.
std::optional<QbActionPath> qbActionPath(MissionType type, bool pause);
