#pragma once
// The per-kind conversions behind TorrentList::convertTorrentList. Each throws ReplyReadError
// when the reply does not have the expected form; none changes its inputs.

#include "data_model/reply_read.h"
#include "data_model/torrentlist.h"

#include <QHash>
#include <string_view>
#include <utility>
#include <vector>

namespace TorrentList {

/// A Transmission "torrent-get" reply: a full list, or the recently active torrents with
/// "removed" merged into `previous`.
ListUpdate convertTr(replyread::Element reply, const ListSource& source,
                     const QList<TaskPtr>& previous, RecordMemo* memo = nullptr);
/// The torrents of a Transmission "torrent-get" reply, unmerged: for a list of recently active
/// torrents the result carries the removed ids and no tags.
ListUpdate readTr(replyread::Element reply, const ListSource& source, RecordMemo* memo = nullptr);
/// A qBittorrent sync reply: a full update, or an increment merged into `previous` and the
/// tracker map of `tmp`.
ListUpdate convertQb(replyread::Element reply, const ListSource& source,
                     const QList<TaskPtr>& previous, const TmpModel& tmp);
/// An aria2 multicall of tellStopped, tellWaiting and tellActive. A reply without a "result"
/// list keeps `previous`.
ListUpdate convertAria2(replyread::Element reply, const ListSource& source,
                        const QList<TaskPtr>& previous, RecordMemo* memo = nullptr);

/// Collects the tasks of a reply keeping one per id, the last of each, at its own place: a reply
/// that names a task twice is read by its last mention. Each task's id is taken as the task is
/// added, while it is still fresh in memory.
class LastOfEach {
 public:
  explicit LastOfEach(std::size_t expected);
  /// Adds `task`; `id` is the bytes of its id, held by the task (idBytes).
  void add(TaskPtr task, std::string_view id);
  QList<TaskPtr> take();

 private:
  replyread::TextIndex ids_;
  std::vector<std::uint32_t> numbers_;  // of each task's id
  std::vector<qsizetype> last_;         // the position of each id's last task
  QList<TaskPtr> tasks_;
  bool repeats_ = false;
};

/// The bytes of an id held by a task, as LastOfEach takes them.
inline std::string_view idBytes(const qint64& id) {
  return std::string_view(reinterpret_cast<const char*>(&id), sizeof id);
}
inline std::string_view idBytes(const QString& id) {
  return std::string_view(reinterpret_cast<const char*>(id.constData()),
                          std::size_t(id.size()) * sizeof(QChar));
}

/// One Transmission torrent object as a task; also used for detail replies. With `texts`, the
/// repeated texts of a reply are shared.
TaskModel trTask(replyread::Element torrent, const QString& nasUuid,
                 replyread::Interner* texts = nullptr);
/// trTask into a default-made task `t`.
void readTrTask(replyread::Element torrent, const QString& nasUuid, replyread::Interner* texts,
                TaskModel& t);
/// One element of Transmission's "trackerStats" or "peers"; every key of the record is required.
TrackerModel trTracker(replyread::Element e, replyread::Interner* texts = nullptr);
PeerModel trPeer(replyread::Element e);
/// Writes every field a qBittorrent torrent object carries into `t`, as the list does; also used
/// for detail replies. Fields of keys it lacks stay as they are.
void qbTaskFields(replyread::Element torrent, TaskModel& t);

}  // namespace TorrentList
