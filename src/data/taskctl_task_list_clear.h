#pragma once
// Reloading and dropping a server's task list.

#include <QString>

class TaskCtlProvider;

namespace TaskListClear {

/// Asks the server's worker for an immediate poll (a full list when `fullUpdate`); the data
/// arrives as ordinary `dioData`. Nothing happens when the server has no worker inbox.
void reloadTaskList(TaskCtlProvider& ctl, const QString& nasUuid, bool fullUpdate = false);

/// reloadTaskList for the server of every worker.
void reloadEveryTaskList(TaskCtlProvider& ctl, bool fullUpdate);

/// Drops the server's converted task list and rebuilds the shown list.
void clearTasksOnDisabledNas(TaskCtlProvider& ctl, const QString& nasUuid);

}  // namespace TaskListClear
