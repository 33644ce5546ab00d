#pragma once
// Listed task records are never changed: a test that changes a task makes a new record of it.

#include "model/task_model.h"

#include <memory>

/// A new record of `task`, changed by `edit`.
template <typename Edit>
TaskPtr edited(const TaskPtr& task, Edit edit) {
  auto t = std::make_shared<TaskModel>(*task);
  edit(*t);
  return t;
}
