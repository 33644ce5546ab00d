#pragma once
// Where each task object stands in the lists built from the merged task list, so that a new
// record of a task can take the old one's places without a rebuild.

#include "model/task_model.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>
#include <memory>
#include <utility>
#include <vector>


class TaskPlaces {
 public:
  /// Indexes the tasks of `lists`, which must outlive this object and change only through it.
  explicit TaskPlaces(std::vector<QList<TaskPtr>*> lists);
  /// Puts `now` in every place of `before`. Returns false when `before` stands nowhere.
  bool replace(const TaskPtr& before, const TaskPtr& now);

 private:
  using Places = QVarLengthArray<std::pair<int, qsizetype>, 3>;
  std::vector<QList<TaskPtr>*> lists_;
  QHash<const TaskModel*, Places> places_;
};
