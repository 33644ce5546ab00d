#pragma once
// How the edit-mode selection tells tasks apart within one server.

#include "data_model/selected_task.h"

#include <QString>

struct TaskModel;

/// A task's key in the selection, unique within its server: its hash, or the gid of an aria2
/// task, since aria2 tasks can share a hash (every HTTP download has "noHash"). SelectedTask's
/// `hash` and the selection's lists hold this key. It stays the same between polls and across
/// the server's restarts.
const QString& selectionKey(const TaskModel& task);

/// The selection entry of one task.
SelectedTask selectedTaskOf(const TaskModel& task);
