#pragma once
// The three-row timeline of a task's life: creation to adding, adding to completion (or its
// estimate), completion to now. Everything is worked out anew from the task and the clock.

#include "model/task_model.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct TaskGantt {
  std::optional<QDateTime> created;
  QDateTime added;
  std::optional<QDateTime> done;
  QDateTime now;
  /// Whether the done date is worked out from the remaining time.
  bool estimated = false;

  // Texts of the bars, left to right and top to bottom.
  QString creationBar;
  QString addingBar;
  /// The adding bar turns orange while the task has no done date and is not finished.
  bool addingOpen = false;
  QString completionBar;

  // Captions and dates of the labels.
  QString createdDate;
  QString addedDate;
  QString nowDate;
  QString doneCaption;
  QString doneDate;

  static TaskGantt of(const TaskModel& task, const QDateTime& now);
};
