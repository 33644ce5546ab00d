/*
 * Routes a new task, a fixed time and the state object's changed signal into one refresh, which
 * replaces gantt_ whole before it emits changed.
 */
#include "task_gantt_info.h"

#include "index/state_container.h"

TaskGanttInfo::TaskGanttInfo(QObject* parent) : QObject(parent) {
  connect(StateContainer::instance(), &TaskCtlProvider::changed, this, &TaskGanttInfo::refresh);
}

void TaskGanttInfo::setTask(const QVariant& task) {
  task_ = task;
  refresh();
}

void TaskGanttInfo::setFixedNow(const QDateTime& now) {
  fixedNow_ = now;
  refresh();
}

void TaskGanttInfo::refresh() {
  // Without a usable task this default one is shown, so an earlier task's texts do not linger.
  TaskModel task;
  if (task_.canConvert<TaskPtr>() && task_.value<TaskPtr>())
    task = *task_.value<TaskPtr>();
  else if (task_.canConvert<TaskModel>())
    task = task_.value<TaskModel>();
  gantt_ = TaskGantt::of(task, fixedNow_.isValid() ? fixedNow_ : QDateTime::currentDateTime());
  emit changed();
}
