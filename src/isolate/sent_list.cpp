#include "isolate/sent_list.h"

namespace TorrentList {

namespace {

/// A task's identity within one server's list.
QString idOf(const TaskModel& t) {
  return std::holds_alternative<qint64>(t.uuid) ? QString::number(std::get<qint64>(t.uuid))
                                                : std::get<QString>(t.uuid);
}

}  // namespace

bool SentList::take(ListUpdate& update) {
  bool changed = !known_ || update.tasks.size() != tasks_.size() || update.tags != tags_;
  if (known_ && !tasks_.isEmpty()) {
    // Most polls keep the order: a task is first looked for at its own place.
    QHash<QString, qsizetype> placeOf;
    const auto previousOf = [&](qsizetype i, const TaskModel& t) -> const TaskPtr* {
      if (i < tasks_.size() && tasks_[i]->uuid == t.uuid) return &tasks_[i];
      if (placeOf.isEmpty()) {
        placeOf.reserve(tasks_.size());
        for (qsizetype j = 0; j < tasks_.size(); ++j) placeOf.insert(idOf(*tasks_[j]), j);
      }
      const auto it = placeOf.constFind(idOf(t));
      return it == placeOf.cend() ? nullptr : &tasks_[*it];
    };
    for (qsizetype i = 0; i < update.tasks.size(); ++i) {
      TaskPtr& now = update.tasks[i];
      if (i < tasks_.size() && now == tasks_[i]) continue;  // merged in unchanged
      const TaskPtr* before = previousOf(i, *now);
      if (before && (*before == now || **before == *now)) {
        now = *before;
        changed |= i >= tasks_.size() || tasks_[i] != now;
      } else {
        changed = true;
      }
    }
  }
  known_ = true;
  tasks_ = update.tasks;
  tags_ = update.tags;
  return changed;
}

void SentList::forget() {
  known_ = false;
  tasks_.clear();
  tags_.reset();
}

}  // namespace TorrentList
