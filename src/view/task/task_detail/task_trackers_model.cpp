/*
 * Serves a task's trackers to QML as list rows and turns the tab's gestures into tracker commands.
 * A new task enters through setTask, which unwraps the QVariant for setTaskModel; that looks up
 * the server's type, updates the rows by key and then signals. A command runs only with a live
 * state object and while commands() is true. Add and edit first open a sheet and act on its
 * answer, working on copies taken at opening, since the tab, its task or the state object may have
 * changed or gone by then.
 */
#include "task_trackers_model.h"

#include "data/taskctl.h"
#include "data_model/task_detail.h"
#include "detail_missions.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "index/state_container.h"
#include "task_detail_base_rules.h"

namespace {

// Trackers have no key of their own across kinds: the address with the server's id.
QString keyOf(const TrackerModel& t) {
  // The line breaks keep the parts apart: without them id 1 with announce "2x" and id 12 with
  // announce "x" would both begin "12x".
  return QString::number(t.id) + u'\n' + t.announce + u'\n' + t.host;
}

// An outcome is either a mission to send or a refusal to show; one that holds neither does
// nothing. The tab is passed as a guarded pointer because it may be destroyed before the sheet
// answers.
void carryOutOutcome(const QPointer<TaskTrackersModel>& tab, TaskCtlProvider& ctl,
                     const TaskModel& task, const DetailMissions::Outcome& outcome) {
  if (const auto* mission = std::get_if<DetailMissions::Mission>(&outcome)) {
    DetailMissions::sendUnlessGone(tab, ctl, task, {*mission});
  } else if (const auto* refusal = std::get_if<DetailMissions::Refusal>(&outcome)) {
    DetailMissions::refuse(ctl, *refusal);
  }
}

}  // namespace

TrackerLink trackerLink(NasType type, const TrackerModel& tracker) {
  // Success is tested first, so a tracker that worked shows the green link whatever its
  // qBittorrent state says.
  if (tracker.lastAnnounceSucceeded) return {QStringLiteral("link"), DetailBase::green, {}};
  if (type == NasType::qb && tracker.announceState == TaskDetail::qbTrackerUpdating)
    return {QStringLiteral("sync"), {}, S::current().trackerUpdating()};
  if (type == NasType::qb && tracker.announceState == TaskDetail::qbTrackerNotWorking)
    return {QStringLiteral("link_off"), DetailBase::red, S::current().trackerNotWorking()};
  // Also reached by qBittorrent trackers in a state other than the two above.
  return {QStringLiteral("link_off"), {}, {}};
}

TaskTrackersModel::TaskTrackersModel(QObject* parent)
    : TaskTrackersModel(StateContainer::instance(), parent) {}

TaskTrackersModel::TaskTrackersModel(TaskCtlProvider* ctl, QObject* parent)
    : KeyedListModel(parent), ctl_(ctl) {
  // The default opener; setSheetOpener can replace it.
  openSheet_ = [](const QString& sheet, const QVariantMap& props,
                  std::function<void(std::optional<QVariant>)> answer) {
    SheetHost::instance()->open(sheet, props, std::move(answer));
  };
}

int TaskTrackersModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TaskTrackersModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const TrackerModel& t = rows_[index.row()];
  switch (role) {
    case HostRole:
      return t.host;
    case AnnounceRole:
      return t.announce;
    case ResultRole:
      return t.lastAnnounceResult;
    case CountRole:
      return t.downloadCount;
    case LinkIconRole:
      return trackerLink(type_, t).icon;
    case LinkColorRole:
      return trackerLink(type_, t).color;
    case LinkTextRole:
      return trackerLink(type_, t).text;
    default:
      return {};
  }
}

QHash<int, QByteArray> TaskTrackersModel::roleNames() const {
  return {{HostRole, "host"},           {AnnounceRole, "announce"}, {ResultRole, "result"},
          {CountRole, "downloadCount"}, {LinkIconRole, "linkIcon"}, {LinkColorRole, "linkColor"},
          {LinkTextRole, "linkText"}};
}

void TaskTrackersModel::setTask(const QVariant& task) {
  taskValue_ = task;
  // A value that holds neither a non-null pointer nor a TaskModel leaves task_ and the rows as
  // they were.
  if (task.canConvert<TaskPtr>() && task.value<TaskPtr>()) {
    setTaskModel(*task.value<TaskPtr>());
  } else if (task.canConvert<TaskModel>()) {
    setTaskModel(task.value<TaskModel>());
  }
}

void TaskTrackersModel::setTaskModel(const TaskModel& task) {
  task_ = task;
  if (ctl_) {
    // When no listed server has the task's uuid, type_ keeps its former value, which is
    // NasType::tr at first.
    for (const NasModel& nas : ctl_->nasList) {
      if (nas.uuid == task.nasUUID) type_ = nas.type;
    }
  }
  applyRows(rows_, task_.trackers, keyOf);
  emit taskChanged();
}

bool TaskTrackersModel::isHttp() const {
  return task_.hash == DetailBase::noHash;
}

void TaskTrackersModel::setGone(bool gone) {
  if (gone_ == gone) return;
  gone_ = gone;
  // The commands property depends on gone_ and shares this signal, so QML reads it again too.
  emit taskChanged();
}

void TaskTrackersModel::reannounce() {
  if (!ctl_ || !commands()) return;
  DetailMissions::send(*ctl_, task_, {DetailMissions::reannounce()});
}

void TaskTrackersModel::add() {
  if (!ctl_ || !commands()) return;
  QPointer<TaskTrackersModel> self(this);
  QPointer<TaskCtlProvider> ctl = ctl_;
  const TaskModel task = task_;
  openSheet_(QStringLiteral("TrackerEditCard"), {},
             [self, ctl, task](std::optional<QVariant> value) {
               // No value means that the sheet closed without an answer, so nothing is sent.
               if (!ctl || !value) return;
               const QString text = value->toMap().value(QStringLiteral("addTrackers")).toString();
               carryOutOutcome(self, *ctl, task, DetailMissions::addTrackers(text));
             });
}

void TaskTrackersModel::edit(int row) {
  // The row number comes from QML, so it is checked against the present rows.
  if (!ctl_ || !commands() || row < 0 || row >= rows_.size()) return;
  QPointer<TaskTrackersModel> self(this);
  QPointer<TaskCtlProvider> ctl = ctl_;
  const TaskModel task = task_;
  // The tracker is copied because a new task may put another tracker at this row while the sheet
  // is open.
  const TrackerModel tracker = rows_[row];
  const QVariantMap props{
      {QStringLiteral("tracker"), QVariantMap{{QStringLiteral("announce"), tracker.announce}}}};
  openSheet_(QStringLiteral("TrackerEditCard"), props,
             [self, ctl, task, tracker](std::optional<QVariant> value) {
               if (!ctl || !value) return;
               const QVariantMap map = value->toMap();
               // Removal goes before any edited text: when both are in the answer, the text is
               // ignored.
               if (map.value(QStringLiteral("remove")).toBool()) {
                 return carryOutOutcome(self, *ctl, task, DetailMissions::removeTracker(tracker));
               }
               const QString text = map.value(QStringLiteral("editedTracker")).toString();
               carryOutOutcome(self, *ctl, task, DetailMissions::editTracker(tracker, text));
             });
}
