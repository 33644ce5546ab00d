#pragma once
// The records a worker read from the elements of its server's last list replies, by a
// fingerprint of each element's JSON: an element that reads exactly as before is not converted
// again, and gives the very record sent before. aria2 answers its whole list at every poll and
// Transmission names a task for a while after any activity, so most elements of a reply read
// as they did a second earlier.

#include "model/task_model.h"

#include <simdjson.h>

#include <QHash>
#include <cstdint>

namespace TorrentList {

/// A 128-bit fingerprint of an element's JSON: its members in order, their names and values.
struct ElementPrint {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const ElementPrint&) const = default;
};
size_t qHash(const ElementPrint& print, size_t seed = 0);

ElementPrint printOf(simdjson::dom::element element);

class RecordMemo {
 public:
  /// Starts a round: the records of the last completed round are what find() answers from.
  void beginRound();
  /// The record read in the last round from an element that printed as `print`, or none; kept
  /// for the next round when found.
  TaskPtr find(const ElementPrint& print);
  /// `task` was read from an element that printed as `print` in this round.
  void made(const ElementPrint& print, const TaskPtr& task);
  /// The record made in this round as `made` is sent as `kept` (an equal record sent before).
  void replace(const TaskModel* made, const TaskPtr& kept);
  /// Ends the round: its records are the ones find() answers from in the next.
  void endRound();
  /// Forgets every record (the next list is read afresh).
  void clear();
  qsizetype size() const { return last_.size(); }

 private:
  QHash<ElementPrint, TaskPtr> last_;
  QHash<ElementPrint, TaskPtr> next_;
  QHash<const TaskModel*, ElementPrint> madeNow_;
};

/// Reads `element` with `convert`, or takes the record `memo` has for it; without a memo, reads.
template <typename Convert>
TaskPtr readWithMemo(simdjson::dom::element element, RecordMemo* memo, Convert convert) {
  if (!memo) return convert(element);
  const ElementPrint print = printOf(element);
  if (TaskPtr known = memo->find(print)) return known;
  TaskPtr task = convert(element);
  memo->made(print, task);
  return task;
}

}  // namespace TorrentList
