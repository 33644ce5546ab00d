#pragma once
// What a worker last sent the interface of its server's task list, so that a poll that changes
// nothing sends nothing, and a poll that changes a few tasks hands over new objects for those
// tasks alone.

#include "data_model/torrentlist.h"
#include "isolate/reply_document.h"

#include <QHash>
#include <QSet>
#include <type_traits>

namespace TorrentList {

// The interface thread holds the very records kept here.
static_assert(std::is_const_v<TaskPtr::element_type>, "records shared between threads change");

class SentList {
 public:
  /// Whether a list was sent since the last forget(): Transmission's recently active torrents
  /// are merged into it.
  bool known() const { return known_; }
  /// The tasks last sent, shared with the interface thread; neither side changes a record.
  const QList<TaskPtr>& tasks() const { return tasks_; }
  /// The records read from the elements of the replies before, for the next conversion; a round
  /// begun before it ends with take().
  RecordMemo& memo() { return memo_; }

  /// Whether a reply that prints as `reply` reads as the one the list last sent was made from:
  /// it would make that list again (a whole list, or the same recently active torrents merged
  /// in once more), so it need not be read.
  bool repeats(const ReplyDocument::Print& reply) const {
    return known_ && lastReply_ && *lastReply_ == reply;
  }
  /// Takes `update`, a whole list converted from the reply that prints as `reply`, as the list
  /// sent next: each task that reads as the one of the same id sent before is replaced by that
  /// object. Returns false when the list and the parts of the runtime record it carries are those
  /// sent before.
  bool take(ListUpdate& update, const ReplyDocument::Print& reply);
  /// Replaces each task of `update`, a whole list that is not compared as a whole (a
  /// qBittorrent full update), that reads as the record of the same id kept from the whole list
  /// before by that record, and keeps `update`'s tasks for the next: the interface then handles
  /// the tasks that changed alone.
  void share(ListUpdate& update);
  /// Lets go of the records kept by share() of the tasks with the ids `named` (a qBittorrent
  /// increment changed or removed them): the interface holds newer records of them, and the
  /// next full update reads them afresh.
  void release(const QSet<QString>& named);
  /// The print of the reply body that the list sent is made from (a whole list, read again or
  /// taken), when it was printed: that very body makes the same list again.
  const std::optional<ReplyParser::BodyPrint>& body() const { return body_; }
  void madeFrom(std::optional<ReplyParser::BodyPrint> body) { body_ = body; }
  /// The next list is sent whole (after a full reload was asked for). The records kept are still
  /// shared with it where they read the same.
  void forget();

 private:
  /// Replaces the tasks of `update` that read as the record of the same id kept here by that
  /// record (telling `memo`); returns whether any task is not the record at its place here.
  bool shareUnchanged(ListUpdate& update, RecordMemo* memo) const;
  /// Keeps `tasks` as the records of the list sent, with no places of them made yet.
  void keep(const QList<TaskPtr>& tasks);

  bool known_ = false;
  QList<TaskPtr> tasks_;
  /// The place of each task kept by its id, made when release() first needs it.
  QHash<QString, qsizetype> sharedPlaces_;
  std::optional<QStringList> tags_;
  std::optional<ReplyDocument::Print> lastReply_;
  std::optional<ReplyParser::BodyPrint> body_;
  RecordMemo memo_;
};

}  // namespace TorrentList
