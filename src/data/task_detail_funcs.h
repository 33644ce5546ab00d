#pragma once
// Applying the detail replies of one task to the detail screen's state, by the kind of its
// server. A reply that cannot be read changes nothing and is written to the debug log.

#include "data/task_detail_state.h"
#include "isolate/downloader_msg.h"

#include <QDateTime>
#include <optional>

namespace Funcs {

/// What a detail reply did.
struct DetailOutcome {
  /// The task changed and a speed point was added.
  bool applied = false;
  /// The server answered with an error of its own (Transmission): its text, empty when it gave
  /// none.
  std::optional<QString> error;
  /// The server has no such task: an empty Transmission or qBittorrent list, aria2's error for
  /// an unknown gid.
  bool gone = false;
};

/// The `taskDetail` answer: replaces or changes `state.task` and adds one speed point at `now`.
/// A Transmission answer that is not a success, and an answer without the task, change nothing.
DetailOutcome flushDetail(TaskDetailState& state, const DownloaderMsg& reply, const QDateTime& now);
/// qBittorrent's `taskFiles`, `taskTrackers` and `taskPeers` answers: the new list, none when
/// the answer cannot be read. Another kind of server gets an empty list.
std::optional<QList<FileStatModel>> flushFiles(const TaskDetailState& state,
                                               const DownloaderMsg& reply);
std::optional<QList<TrackerModel>> flushTrackers(const TaskDetailState& state,
                                                 const DownloaderMsg& reply);
std::optional<QList<PeerModel>> flushPeers(const TaskDetailState& state,
                                           const DownloaderMsg& reply);

}  // namespace Funcs
