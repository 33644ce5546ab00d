/*
 * Keeps the last task for each id while a list is read, and runs the converter that fits the kind
 * of server. A reply that cannot be read ends here as an empty result with an error text.
 */
#include "data_model/torrentlist.h"

#include "data_model/torrentlist_convert.h"

namespace TorrentList {

LastOfEach::LastOfEach(std::size_t expected) {
  ids_.reserve(expected);
  numbers_.reserve(expected);
  last_.reserve(expected);
  tasks_.reserve(qsizetype(expected));
}

void LastOfEach::add(TaskPtr task, std::string_view id) {
  bool added = false;
  const std::uint32_t n = ids_.insert(id, &added);
  if (added) {
    // New ids are numbered from 0 upwards, so pushing here keeps last_[n] the position of the
    // latest task with number n.
    last_.push_back(tasks_.size());
  } else {
    last_[n] = tasks_.size();
    repeats_ = true;
  }
  numbers_.push_back(n);
  tasks_.append(std::move(task));
}

// Ids a, b, a give last_ = {2, 1}: position 0 is dropped, and b, a remain. Without repeats the
// list is moved out whole. The object is used up afterwards.
QList<TaskPtr> LastOfEach::take() {
  if (!repeats_) return std::move(tasks_);
  QList<TaskPtr> kept;
  kept.reserve(qsizetype(last_.size()));
  for (qsizetype i = 0; i < tasks_.size(); ++i) {
    if (last_[numbers_[std::size_t(i)]] == i) kept.append(tasks_[i]);
  }
  tasks_.clear();
  return kept;
}

std::optional<ListUpdate> convertTorrentList(simdjson::dom::element reply, const ListSource& source,
                                             const QList<TaskPtr>& previous, const TmpModel& tmp,
                                             QString* error, RecordMemo* memo) {
  try {
    std::optional<ListUpdate> update;
    switch (source.type) {
      case NasType::tr:
        update = convertTr(reply, source, previous, memo);
        break;
      case NasType::qb:
        update = convertQb(reply, source, previous, tmp);
        break;
      case NasType::aria2:
        update = convertAria2(reply, source, previous, memo);
        break;
      default:
        replyread::fail("server", "unknown kind");
    }
    if (update) update->kind = source.type;
    return update;
  } catch (const ReplyReadError& e) {
    // Other kinds of exception pass on to the caller.
    if (error) *error = QString::fromUtf8(e.what());
  }
  return std::nullopt;
}

std::optional<ListUpdate> convertRecentlyActive(simdjson::dom::element reply,
                                                const ListSource& source, QString* error) {
  try {
    ListUpdate update = readTr(reply, source);
    // Without removed ids the reply is an ordinary list, which must not be merged as a partial
    // one.
    if (!update.removed) replyread::fail("arguments", "not a list of recently active torrents");
    update.kind = NasType::tr;
    return update;
  } catch (const ReplyReadError& e) {
    if (error) *error = QString::fromUtf8(e.what());
  }
  return std::nullopt;
}

}  // namespace TorrentList
