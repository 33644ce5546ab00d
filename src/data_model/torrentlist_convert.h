#pragma once
// The per-kind conversions behind TorrentList::convertTorrentList. Each throws ReplyReadError
// when the reply does not have the expected form; none changes its inputs.

#include "data_model/reply_read.h"
#include "data_model/torrentlist.h"

#include <QHash>
#include <utility>

namespace TorrentList {

/// A Transmission "torrent-get" reply: a full list, or the recently active torrents with
/// "removed" merged into `previous`.
ListUpdate convertTr(replyread::Element reply, const ListSource& source,
                     const QList<TaskPtr>& previous);
/// The torrents of a Transmission "torrent-get" reply, unmerged: for a list of recently active
/// torrents the result carries the removed ids and no tags.
ListUpdate readTr(replyread::Element reply, const ListSource& source);
/// A qBittorrent sync reply: a full update, or an increment merged into `previous` and the
/// tracker map of `tmp`.
ListUpdate convertQb(replyread::Element reply, const ListSource& source,
                     const QList<TaskPtr>& previous, const TmpModel& tmp);
/// An aria2 multicall of tellStopped, tellWaiting and tellActive. A reply without a "result"
/// list keeps `previous`.
ListUpdate convertAria2(replyread::Element reply, const ListSource& source,
                        const QList<TaskPtr>& previous);

/// Keeps one task per id, the last of each in the list, at its own place: a reply that names a
/// task twice is read by its last mention.
template <typename Key>
void keepLastOfEach(QList<TaskPtr>& tasks, Key key) {
  QHash<decltype(key(std::declval<const TaskModel&>())), qsizetype> last;
  last.reserve(tasks.size());
  for (qsizetype i = 0; i < tasks.size(); ++i) last.insert(key(*tasks[i]), i);
  if (last.size() == tasks.size()) return;
  QList<TaskPtr> kept;
  kept.reserve(last.size());
  for (qsizetype i = 0; i < tasks.size(); ++i) {
    if (last.value(key(*tasks[i])) == i) kept.append(tasks[i]);
  }
  tasks = std::move(kept);
}

/// One Transmission torrent object as a task; also used for detail replies. With `texts`, the
/// repeated texts of a reply are shared.
TaskModel trTask(replyread::Element torrent, const QString& nasUuid,
                 replyread::Interner* texts = nullptr);
/// One element of Transmission's "trackerStats" or "peers"; every key of the record is required.
TrackerModel trTracker(replyread::Element e, replyread::Interner* texts = nullptr);
PeerModel trPeer(replyread::Element e);
/// Writes every field a qBittorrent torrent object carries into `t`, as the list does; also used
/// for detail replies. Fields of keys it lacks stay as they are.
void qbTaskFields(replyread::Element torrent, TaskModel& t);

}  // namespace TorrentList
