/*
 * Keys a task by its gid, or by its hash when the gid is "nogid".
 */
#include "data_model/selection_key.h"

#include "model/task_model.h"

// The returned reference points into `task` and must not outlive it.
const QString& selectionKey(const TaskModel& task) {
  return task.gid == QLatin1String("nogid") ? task.hash : task.gid;
}

SelectedTask selectedTaskOf(const TaskModel& task) {
  return {selectionKey(task), task.nasUUID};
}
