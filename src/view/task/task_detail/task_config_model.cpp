/*
 * Joins a settings tab to the detail screen's poll and to the sending of commands. setDetail()
 * attaches once; each later task change reaches setTask(), which always stores the task but fills
 * the fields only the first time. From then on the stored copy serves refill() and supplies the
 * task and server ids for send(). A derived tab provides fill() and submit(), and save() calls
 * submit() only when the tab is ready and the task is not gone.
 */
#include "task_config_model.h"

#include "data/taskctl.h"
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "task_detail_view_model.h"

TaskConfigModel::TaskConfigModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {}

QString TaskConfigModel::readingText() const {
  if (ready_) return {};
  return gone() ? S::current().detailTaskGone() : S::current().readingTaskConfig();
}

void TaskConfigModel::setDetail(QObject* detail) {
  auto* screen = qobject_cast<TaskDetailViewModel*>(detail);
  // The first screen that has a poll is kept for good; later calls, and objects of another type,
  // are ignored.
  if (detail_ || !screen || !screen->poll()) return;
  detail_ = screen;
  const TaskDetailPoll* poll = screen->poll();
  poll_ = poll;
  connect(poll, &TaskDetailPoll::taskChanged, this, [this, poll] { setTask(poll->state().task); });
  for (auto changed : {&TaskConfigModel::goneChanged, &TaskConfigModel::readingTextChanged})
    connect(poll, &TaskDetailPoll::goneFromServer, this, changed);
  emit detailChanged();
  // The poll may have found the task gone before the connections above existed, so that signal is
  // made up for here.
  if (poll->gone()) {
    emit goneChanged();
    emit readingTextChanged();
  }
}

bool TaskConfigModel::gone() const {
  return poll_ && poll_->gone();
}

void TaskConfigModel::setTask(const TaskModel& task) {
  task_ = task;
  if (ready_) return;
  fill(task_.limitModel.optional());
  ready_ = true;
  emit fieldsChanged();
  emit readyChanged();
  emit readingTextChanged();
}

void TaskConfigModel::refill() {
  tick();
  if (!ready_) return;
  fill(task_.limitModel.optional());
  emit fieldsChanged();
}

void TaskConfigModel::save() {
  if (ready_ && !gone()) submit();
}

void TaskConfigModel::send(const QList<TaskConfigFields::Mission>& missions, NasType kind,
                           const QString& unsent) {
  QList<TaskControl::Command> commands;
  for (const TaskConfigFields::Mission& m : missions) {
    // Only the argument map of the given server kind is filled; the command's other two stay as
    // they were created.
    TaskControl::Command c{m.type};
    (kind == NasType::tr ? c.tr : kind == NasType::qb ? c.qb : c.aria2) = m.arguments;
    commands.append(std::move(c));
  }
  TaskControl::torrentSimpleActionsWithType(*ctl_, task_.nasUUID, {task_.uuid}, commands, unsent);
}

void TaskConfigModel::tick() {
  if (ctl_->haptics) ctl_->haptics->lightImpact();
}

void TaskConfigModel::setText(QString& field, const QString& text) {
  if (field == text) return;
  field = text;
  emit fieldsChanged();
}
