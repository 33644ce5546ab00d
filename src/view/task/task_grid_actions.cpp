/*
 * Turns a gesture on a card into a sheet, a selection change or a server command. A card is named
 * by its key, which taskOf resolves against the model's present rows, so the model must be set
 * first and an unknown key does nothing. Work that follows a sheet or dialog runs later: it uses
 * what was captured at opening and checks through a QPointer that the state object still exists.
 */
#include "task_grid_actions.h"

#include "data/taskctl_filterext.h"
#include "data/taskctl_task_control.h"
#include "data/taskctl_task_list_clear.h"
#include "data_model/selection_key.h"
#include "index/sheet_host.h"
#include "index/state_container.h"
#include "task_grid_rules.h"
#include "widget/tmdb_bridge.h"

#include <QTimer>
#include <algorithm>

namespace {

/// The wait after the detail screen closed before its server's list is reloaded.
constexpr int kReloadAfterDetailMs = 500;

// The QVariant holds the shared pointer, so the task outlives its place in the list for as long as
// the sheet keeps these props.
QVariantMap taskProps(const TaskPtr& task) {
  return {{QStringLiteral("task"), QVariant::fromValue(task)},
          {QStringLiteral("nasUuid"), task->nasUUID},
          {QStringLiteral("taskKey"), TaskGridModel::keyOf(*task)},
          {QStringLiteral("title"), task->title}};
}

}  // namespace

TaskGridActions::TaskGridActions(QObject* parent)
    : TaskGridActions(StateContainer::instance(), parent) {}

TaskGridActions::TaskGridActions(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {
  openSheet_ = [](const QString& sheet, const QVariantMap& props,
                  std::function<void(std::optional<QVariant>)> answer) {
    SheetHost::instance()->open(sheet, props, std::move(answer));
  };
}

void TaskGridActions::setModel(TaskGridModel* model) {
  if (model_ == model) return;
  model_ = model;
  emit modelChanged();
}

TaskPtr TaskGridActions::taskOf(const QString& key) const {
  if (!ctl_ || !model_) return nullptr;
  // An unknown key gives row -1, for which taskAt returns null. A task returned from here also
  // proves that ctl_ is set, which is why the callers use ctl_ without a test of their own.
  return model_->taskAt(model_->rowOf(key));
}

void TaskGridActions::openDetail(const TaskPtr& task, bool reloadAfter) {
  QPointer<TaskCtlProvider> ctl = ctl_;
  const QString nasUuid = task->nasUUID;
  openSheet_(QStringLiteral("TaskDetailView"), taskProps(task),
             [ctl, nasUuid, reloadAfter](std::optional<QVariant>) {
               if (!ctl || !reloadAfter) return;
               // The state object is the timer's context, so Qt drops the call if that object is
               // destroyed during the wait.
               QTimer::singleShot(kReloadAfterDetailMs, ctl, [ctl, nasUuid] {
                 if (ctl) TaskListClear::reloadTaskList(*ctl, nasUuid);
               });
             });
}

void TaskGridActions::tap(const QString& key) {
  const TaskPtr task = taskOf(key);
  if (!task) return;
  if (ctl_->editMode) {
    ctl_->editModeSelect({selectedTaskOf(*task)});
    return;
  }
  openDetail(task, true);
}

void TaskGridActions::info(const QString& key) {
  if (const TaskPtr task = taskOf(key)) openDetail(task, false);
}

void TaskGridActions::longPress(const QString& key) {
  const TaskPtr task = taskOf(key);
  if (!task || ctl_->editMode) return;
  // Matches are kept by the task's own title, not the match title the card may show.
  TmdbBridge::openMatchSheet(*ctl_, task->title, openSheet_);
}

void TaskGridActions::startOrPause(const QString& key) {
  const TaskPtr task = taskOf(key);
  if (!task) return;
  // The task's server decides what can be offered; when it is no longer in the list, nothing is
  // sent.
  const auto nas = std::find_if(ctl_->nasList.cbegin(), ctl_->nasList.cend(),
                                [&](const NasModel& n) { return n.uuid == task->nasUUID; });
  if (nas == ctl_->nasList.cend()) return;
  const TaskGrid::StartOrPause offer = TaskGrid::startOrPause(nas->type, task->status);
  if (offer == TaskGrid::StartOrPause::none) return;
  // The call takes one argument map for each kind of server, as in remove; here all three are the
  // same.
  const Json args = TaskGrid::pauseArguments(offer);
  TaskControl::torrentSimpleActionWithType(*ctl_, task->nasUUID, MissionType::pauseAndStart,
                                           {task->uuid}, args, args, args);
}

void TaskGridActions::remove(const QString& key) {
  const TaskPtr task = taskOf(key);
  if (!task || !ctl_->dialogs) return;
  QPointer<TaskCtlProvider> ctl = ctl_;
  ctl_->dialogs->confirmRemoveCard(
      TaskGrid::removeQuestion(task->title), SheetAccent::red, std::nullopt, std::nullopt,
      [ctl, task](std::optional<RemoveChoice> choice) {
        // Closing the sheet gives no choice, and a choice can also come with `remove` unset;
        // either way the task stays.
        if (!ctl || !choice || !choice->remove) return;
        // The captured task is used, so the command goes to the task that was asked about even if
        // its row has moved or been replaced since.
        const auto maps = TaskGrid::removeArguments(task->status, choice->deleteLocalData);
        TaskControl::torrentSimpleActionWithType(*ctl, task->nasUUID, MissionType::taskRemove,
                                                 {task->uuid}, maps.tr, maps.qb, maps.aria2);
      });
}

void TaskGridActions::reloadAll() {
  if (!ctl_) return;
  // Haptics are optional; the reload goes ahead without them.
  if (ctl_->haptics) ctl_->haptics->lightImpact();
  TaskListClear::reloadEveryTaskList(*ctl_, true);
}

void TaskGridActions::resetFilter() {
  if (!ctl_) return;
  if (ctl_->haptics) ctl_->haptics->lightImpact();
  FilterExt::setFilterByAttribute(*ctl_, TaskGrid::resetFilter());
}

double TaskGridActions::actionPaneFraction(double cellWidth) const {
  return TaskGrid::actionPaneFraction(cellWidth);
}
