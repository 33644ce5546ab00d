#pragma once
// The detail replies of one task to task records, for the task detail screen. Each conversion
// is a pure function of the reply and the screen's current copy of the task, callable from any
// thread; each throws ReplyReadError when the reply does not have the expected form, and then
// the caller keeps its task as it was.

#include "data_model/reply_read.h"
#include "model/task_model.h"

#include <QList>
#include <QString>
#include <optional>

namespace TaskDetail {

/// What a Transmission "torrent-get" answer for one task gives.
struct TrDetail {
  /// Set when the answer is not a success: its "result", the empty text when it gives none or
  /// the answer carries nothing.
  std::optional<QString> error;
  /// The task built anew from the answer; none when the answer holds no task.
  std::optional<TaskModel> task;

  /// A success without the task: the server has no task under the id asked for.
  bool gone() const { return !error && !task; }
};

/// `reply` is the whole RPC answer, none when the worker got no body. Only `nasUUID` is taken
/// from `current`.
TrDetail trDetail(std::optional<replyread::Element> reply, const TaskModel& current);

/// A qBittorrent "torrents/info" answer (a list of one task): changes `task` field by field; a
/// missing key leaves its field, the limit record is made anew. Returns false, changing nothing,
/// when the list is empty (the task is gone).
bool qbDetail(replyread::Element reply, TaskModel& task);
/// "torrents/files": the files, ids by position.
QList<FileStatModel> qbFiles(replyread::Element reply);
/// A qBittorrent tracker's "status", kept as its `announceState`.
inline constexpr qint64 qbTrackerWorking = 2;
inline constexpr qint64 qbTrackerUpdating = 3;
inline constexpr qint64 qbTrackerNotWorking = 4;
/// "torrents/trackers": the trackers, the pseudo rows ("** [DHT] **", ...) with an empty host.
/// Only a working tracker counts as a successful announce.
QList<TrackerModel> qbTrackers(replyread::Element reply);
/// "sync/torrentPeers": the peers of its "peers" map, in the map's order.
QList<PeerModel> qbPeers(replyread::Element reply);
/// The "scheme://host:port" text of a tracker URL (the scheme's default port when the URL has
/// none); the empty text when it is not a URL with a scheme and a host.
QString trackerHost(const QString& url);

/// An aria2 "system.multicall" answer of tellStatus, getFiles, getPeers, getServers and
/// getOption: changes `task`. An answer without exactly five entries changes nothing; an entry
/// holding an error object is skipped. Returns false, changing nothing, when the status call's
/// error names the task's gid (aria2 knows no download of that gid: it is gone).
bool aria2Detail(replyread::Element reply, TaskModel& task);

}  // namespace TaskDetail
