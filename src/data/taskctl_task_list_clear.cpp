/*
 * Turns a reload into one mission message posted to a worker's port, and drops a server's tasks by
 * removing its entry before the shown list is rebuilt.
 */
#include "data/taskctl_task_list_clear.h"

#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "isolate/port_hub.h"

namespace TaskListClear {

void reloadTaskList(TaskCtlProvider& ctl, const QString& nasUuid, bool fullUpdate) {
  const std::optional<PortId> inbox = GetSenderByNas::getSenderByNas(ctl, nasUuid);
  // A worker has no inbox until its `created` message is handled; a request before that is
  // dropped, not queued.
  if (!inbox) return;
  MissionDataModel request{std::nullopt, MissionType::reloadTaskList,
                           Json{{"fullUpdate", fullUpdate}}};
  PortHub::instance().send(*inbox, WorkerMsg{WorkerMsgType::mission, request, std::nullopt});
}

void reloadEveryTaskList(TaskCtlProvider& ctl, bool fullUpdate) {
  // A copy: a reload request never changes the list, but nothing here relies on that.
  const QList<WorkerModel> workers = ctl.workers;
  for (const WorkerModel& w : workers) reloadTaskList(ctl, w.nas.uuid, fullUpdate);
}

void clearTasksOnDisabledNas(TaskCtlProvider& ctl, const QString& nasUuid) {
  ctl.tasksByNas.remove(nasUuid);
  ctl.buildTaskList();
}

}  // namespace TaskListClear
