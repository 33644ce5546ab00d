#pragma once
// Batch actions of edit mode over the selected tasks of every server.

#include "model/enum_text.h"
#include "model/task_model.h"

#include <QList>
#include <QString>

class TaskCtlProvider;

enum class BatchAction {
  start,
  pause,
  remove,
  reannounce,
  reverify,
  speedLimit,
  setCategory,
  changeLocation,
};
inline constexpr EnumNames<BatchAction, 8> batchActionNames{
    "BatchAction",
    {"start", "pause", "remove", "reannounce", "reverify", "speedLimit", "setCategory",
     "changeLocation"}};

namespace GetIdsByHashes {

/// Runs one action over the selection: asks for its values with a sheet where it needs them,
/// sends its commands to every server with selected tasks (in selection order) as one request,
/// whose outcome on all of them is one notice, then leaves edit mode. Returns at once. A sheet
/// closed without a usable value sends nothing and leaves edit mode and the selection as they are.
void batchAction(TaskCtlProvider& ctl, BatchAction action);

/// The daemon ids of the server's selected tasks, in the order of its task list; a selected hash
/// whose task has left the list contributes nothing.
QList<TaskId> getSelectUuidsByNasUuid(const TaskCtlProvider& ctl, const QString& nasUuid);

}  // namespace GetIdsByHashes
