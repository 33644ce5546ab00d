/*
 * Maps each task's address to its list and index pairs, so that swapping a record needs one lookup
 * instead of a search.
 */
#include "data/task_places.h"

TaskPlaces::TaskPlaces(std::vector<QList<TaskPtr>*> lists) : lists_(std::move(lists)) {
  qsizetype total = 0;
  for (const QList<TaskPtr>* list : lists_) total += list->size();
  places_.reserve(total);
  for (int l = 0; l < int(lists_.size()); ++l) {
    const QList<TaskPtr>& list = *lists_[std::size_t(l)];
    for (qsizetype i = 0; i < list.size(); ++i) places_[list[i].get()].append({l, i});
  }
}

bool TaskPlaces::replace(const TaskPtr& before, const TaskPtr& now) {
  const auto it = places_.find(before.get());
  if (it == places_.end()) return false;
  // Copied because the erase invalidates `it`; erasing before the insert also keeps the entry when
  // both records are the same object.
  const Places places = *it;
  places_.erase(it);
  for (const auto& [l, i] : places) (*lists_[std::size_t(l)])[i] = now;
  places_.insert(now.get(), places);
  return true;
}
