#include "isolate/sent_list.h"

#include <QSet>

namespace TorrentList {

namespace {

/// A task's identity within one server's list.
QString idOf(const TaskModel& t) {
  return std::holds_alternative<qint64>(t.uuid) ? QString::number(std::get<qint64>(t.uuid))
                                                : std::get<QString>(t.uuid);
}

/// The place of each record of `tasks` by its task's id; a let-go record has none.
QHash<QString, qsizetype> placesOf(const QList<TaskPtr>& tasks) {
  QHash<QString, qsizetype> places;
  places.reserve(tasks.size());
  for (qsizetype i = 0; i < tasks.size(); ++i) {
    if (tasks[i]) places.insert(idOf(*tasks[i]), i);
  }
  return places;
}

}  // namespace

bool SentList::take(ListUpdate& update, const ReplyDocument::Print& reply) {
  bool changed = !known_ || update.tasks.size() != tasks_.size() || update.tags != tags_;
  changed |= shareUnchanged(update, &memo_);
  memo_.endRound();
  known_ = true;
  keep(update.tasks);
  tags_ = update.tags;
  lastReply_ = reply;
  return changed;
}

void SentList::share(ListUpdate& update) {
  shareUnchanged(update, nullptr);
  keep(update.tasks);
}

void SentList::keep(const QList<TaskPtr>& tasks) {
  tasks_ = tasks;
  sharedPlaces_.clear();
}

void SentList::release(const QSet<QString>& named) {
  Q_ASSERT(!known_);
  if (tasks_.isEmpty() || named.isEmpty()) return;
  if (sharedPlaces_.isEmpty()) sharedPlaces_ = placesOf(tasks_);
  for (const QString& id : named) {
    const auto it = sharedPlaces_.constFind(id);
    if (it != sharedPlaces_.cend()) tasks_[*it].reset();
  }
}

bool SentList::shareUnchanged(ListUpdate& update, RecordMemo* memo) const {
  if (tasks_.isEmpty()) return false;
  bool changed = false;
  // Most polls keep the order: a task is first looked for at its own place. A record sent
  // before (merged in, or read again unchanged) may stand elsewhere: only the order changed.
  QSet<const TaskModel*> sentRecords;
  QHash<QString, qsizetype> placeOf;
  const auto sentBefore = [&](const TaskModel* t) {
    if (sentRecords.isEmpty()) {
      sentRecords.reserve(tasks_.size());
      for (const TaskPtr& s : std::as_const(tasks_)) sentRecords.insert(s.get());
    }
    return sentRecords.contains(t);
  };
  const auto previousOf = [&](qsizetype i, const TaskModel& t) -> const TaskPtr* {
    if (i < tasks_.size() && tasks_[i] && tasks_[i]->uuid == t.uuid) return &tasks_[i];
    if (placeOf.isEmpty()) placeOf = placesOf(tasks_);
    const auto it = placeOf.constFind(idOf(t));
    return it == placeOf.cend() ? nullptr : &tasks_[*it];
  };
  for (qsizetype i = 0; i < update.tasks.size(); ++i) {
    TaskPtr& now = update.tasks[i];
    if (i < tasks_.size() && now == tasks_[i]) continue;
    if (sentBefore(now.get())) {
      changed = true;
      continue;
    }
    const TaskPtr* before = previousOf(i, *now);
    if (before && **before == *now) {
      if (memo) memo->replace(now.get(), *before);
      now = *before;
      changed |= i >= tasks_.size() || tasks_[i] != now;
    } else {
      changed = true;
    }
  }
  return changed;
}

void SentList::forget() {
  memo_.clear();
  known_ = false;
  tags_.reset();
  lastReply_.reset();
  body_.reset();
}

}  // namespace TorrentList
