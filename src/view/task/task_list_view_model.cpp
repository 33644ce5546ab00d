/*
 * Derives from the shared controller what the task list shows around its tasks, and forwards the
 * user's actions to it. The getters read the controller directly; shown_ is only the snapshot last
 * announced. Each change signal of the controller computes the values again, and one `changed` is
 * emitted for all of them if any differs. Actions do not touch the snapshot: their effect comes
 * back through the controller's signal.
 */
#include "view/task/task_list_view_model.h"

#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data/taskctl_show_snack.h"
#include "data_model/selection_key.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "index/state_container.h"
#include "view/task/filter_icons.h"

#include <QPointer>

namespace {

struct BatchItem {
  BatchAction action;
  // A pointer to the text's getter and not the text, so the label is fetched from the current S
  // each time the items are built.
  QString (S::*label)() const;
  const char* icon;
  /// "green", "orange", "red", or "" for the theme's accent.
  const char* color;
  /// Needs exactly one server with selected tasks.
  bool oneServer;
};

// Entries are listed in this order. The views get the enum value and not the position, so entries
// can be reordered without changing what they run.
const BatchItem kBatchItems[] = {
    {BatchAction::start, &S::start, "play_circle_filled", "green", false},
    {BatchAction::pause, &S::pause, "pause_circle_filled", "orange", false},
    {BatchAction::remove, &S::removeTask, "delete_forever", "red", false},
    {BatchAction::reannounce, &S::reannounce, "campaign", "", false},
    {BatchAction::reverify, &S::reverify, "find_in_page", "", false},
    {BatchAction::speedLimit, &S::speedLimit, "speed", "", false},
    {BatchAction::changeLocation, &S::changeLocation, "drive_file_move", "", true},
    {BatchAction::setCategory, &S::setCategory, "category", "", true},
};

}  // namespace

TaskListViewModel::TaskListViewModel(QObject* parent)
    : TaskListViewModel(StateContainer::instance(), parent) {}

TaskListViewModel::TaskListViewModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {
  // Taken before connecting, so the first signal is compared with the state the model started
  // from.
  shown_ = values();
  connect(ctl_, &TaskCtlProvider::changed, this, &TaskListViewModel::stateChanged);
}

// A value missing from this list could change without `changed` being emitted.
QVariantList TaskListViewModel::values() const {
  return {editMode(), listTitle(),      filterMarks(),   showFilterButton(),
          body(),     canAddTask(),     selectedCount(), allCount(),
          counter(),  selectAllState(), batchItems()};
}

void TaskListViewModel::stateChanged() {
  // A new list of batch items or filter marks would make their views anew: only a change is told.
  QVariantList now = values();
  if (now == shown_) return;
  shown_ = std::move(now);
  emit changed();
}

bool TaskListViewModel::editMode() const {
  return ctl_->editMode;
}

QString TaskListViewModel::listTitle() const {
  return ctl_->listTitle;
}

QStringList TaskListViewModel::filterMarks() const {
  return restrictedCriterionIcons(ctl_->globalConfig.filter);
}

bool TaskListViewModel::showFilterButton() const {
  return ctl_->globalConfig.filter.showTopFilterBtn;
}

QString TaskListViewModel::body() const {
  if (ctl_->nasList.isEmpty()) return QStringLiteral("empty");
  // Reached with at least one server, so "disabled" means that servers exist but none is enabled.
  return canAddTask() ? QStringLiteral("tasks") : QStringLiteral("disabled");
}

bool TaskListViewModel::canAddTask() const {
  return std::any_of(ctl_->nasList.cbegin(), ctl_->nasList.cend(),
                     [](const NasModel& n) { return n.enabled; });
}

int TaskListViewModel::selectedCount() const {
  qsizetype n = 0;
  // Sums over the servers: two tasks on one and three on another give 5.
  for (const auto& [uuid, hashes] : ctl_->selection) n += hashes.size();
  return int(n);
}

int TaskListViewModel::allCount() const {
  return int(ctl_->allTasks.size());
}

QString TaskListViewModel::counter() const {
  return QString::number(selectedCount()) + u'/' + QString::number(allCount());
}

QString TaskListViewModel::selectAllState() const {
  // Has to come before the comparison: without any tasks or selection, 0 == 0 would give "all".
  if (ctl_->selection.isEmpty()) return QStringLiteral("none");
  if (selectedCount() == allCount()) return QStringLiteral("all");
  return QStringLiteral("partial");
}

QVariantList TaskListViewModel::batchItems() const {
  const S& s = S::current();
  // The two kinds of entry use different tests. One server with three selected tasks beside one
  // with an empty set counts as a single server with tasks, so all entries are enabled; with tasks
  // on both, the entries that need one server are not.
  const bool anyEntry = !ctl_->selection.isEmpty();
  int serversWithTasks = 0;
  for (const auto& [uuid, hashes] : ctl_->selection) {
    if (!hashes.isEmpty()) ++serversWithTasks;
  }
  QVariantList out;
  for (const BatchItem& item : kBatchItems) {
    out.append(QVariantMap{
        {QStringLiteral("action"), int(item.action)},
        {QStringLiteral("label"), (s.*item.label)().toUpper()},
        {QStringLiteral("icon"), QString::fromLatin1(item.icon)},
        {QStringLiteral("iconColor"), QString::fromLatin1(item.color)},
        {QStringLiteral("enabled"), item.oneServer ? serversWithTasks == 1 : anyEntry}});
  }
  return out;
}

void TaskListViewModel::toggleEditMode() {
  ctl_->setEditMode();
}

void TaskListViewModel::search(const QString& text) {
  ctl_->searchTasks(text);
}

void TaskListViewModel::selectAll() {
  // The filter's effect is seen from the sizes: fewer tasks shown than there are means it hides
  // some.
  const bool narrowed = ctl_->shownTasks.size() != ctl_->allTasks.size();
  if (!narrowed && ctl_->searchKeyword.isEmpty()) {
    ctl_->editModeSelect({}, true);
    return;
  }
  // Only what the user has in view is selected. With 30 of 100 tasks left by the filter, those 30
  // are passed; with a search keyword, the search results are passed instead.
  const QList<TaskPtr>& group =
      ctl_->searchKeyword.isEmpty() ? ctl_->shownTasks : ctl_->searchResults;
  QList<SelectedTask> tasks;
  tasks.reserve(group.size());
  for (const TaskPtr& t : group) tasks.append(selectedTaskOf(*t));
  ctl_->editModeSelect(tasks, false);
}

void TaskListViewModel::runBatch(int action) {
  // The number comes from outside as a plain int, so it is checked before the cast. This relies on
  // the enum counting from 0 with one name per action.
  if (action < 0 || action >= batchActionNames.count()) return;
  GetIdsByHashes::batchAction(*ctl_, BatchAction(action));
}

void TaskListViewModel::addTask() {
  // The sheet can outlast the controller, so the callback holds a guarded pointer.
  QPointer<TaskCtlProvider> ctl(ctl_);
  SheetHost::instance()->open(
      QStringLiteral("TaskAddView"), {}, [ctl](std::optional<QVariant> value) {
        if (!ctl || !value) return;
        bool ok = false;
        const int n = value->toInt(&ok);
        // A result that is no number, or a count of 0, shows no message; 3 shows "3 task(s)
        // added."
        if (!ok || n <= 0) return;
        ShowSnack::showSnackBar(*ctl, QString::number(n) + QStringLiteral(" task(s) added."));
      });
}
