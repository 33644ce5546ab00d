#include "task_config_model.h"

#include "data/taskctl.h"
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "task_detail_view_model.h"

TaskConfigModel::TaskConfigModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {}

QString TaskConfigModel::readingText() const {
  return ready_ ? QString() : S::current().readingTaskConfig();
}

void TaskConfigModel::setDetail(QObject* detail) {
  auto* screen = qobject_cast<TaskDetailViewModel*>(detail);
  if (detail_ || !screen || !screen->poll()) return;
  detail_ = screen;
  const TaskDetailPoll* poll = screen->poll();
  connect(poll, &TaskDetailPoll::taskChanged, this, [this, poll] { setTask(poll->state().task); });
  emit detailChanged();
}

void TaskConfigModel::setTask(const TaskModel& task) {
  task_ = task;
  if (ready_) return;
  fill(task_.limitModel.optional());
  ready_ = true;
  emit fieldsChanged();
  emit readyChanged();
}

void TaskConfigModel::refill() {
  tick();
  if (!ready_) return;
  fill(task_.limitModel.optional());
  emit fieldsChanged();
}

void TaskConfigModel::save() {
  if (ready_) submit();
}

void TaskConfigModel::send(const TaskConfigFields::Mission& mission, NasType kind) {
  const Json empty = Json::object();
  TaskControl::torrentSimpleActionWithType(*ctl_, task_.nasUUID, mission.type, {task_.uuid},
                                           kind == NasType::tr ? mission.arguments : empty,
                                           kind == NasType::qb ? mission.arguments : empty,
                                           kind == NasType::aria2 ? mission.arguments : empty);
}

bool TaskConfigModel::reachesWorker() const {
  return TaskControl::reachesWorker(*ctl_, task_.nasUUID);
}

void TaskConfigModel::tick() {
  if (ctl_->haptics) ctl_->haptics->lightImpact();
}

void TaskConfigModel::setText(QString& field, const QString& text) {
  if (field == text) return;
  field = text;
  emit fieldsChanged();
}
