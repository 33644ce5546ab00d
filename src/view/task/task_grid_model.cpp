#include "task_grid_model.h"

#include "data/taskctl_globalfuncs.h"
#include "data_model/selection_key.h"
#include "index/state_container.h"
#include "task_card_texts.h"
#include "task_grid_rules.h"

#include <algorithm>

namespace {

/// Above this many rows out of place, a new order is one layout change rather than single moves.
constexpr qsizetype kMaxSingleMoves = 256;

TaskStatus statusOf(const TaskModel& t) {
  TaskStatus s;
  s.setStatus(t.status);
  return s;
}

/// The positions of the longest increasing run (not necessarily contiguous) of `values`.
std::vector<bool> longestIncreasing(const std::vector<qsizetype>& values) {
  std::vector<qsizetype> tails;  // index into values of the smallest tail of each length
  std::vector<qsizetype> before(values.size(), -1);
  for (qsizetype i = 0; i < qsizetype(values.size()); ++i) {
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), values[std::size_t(i)],
                         [&](qsizetype j, qsizetype v) { return values[std::size_t(j)] < v; });
    if (at != tails.begin()) before[std::size_t(i)] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<bool> kept(values.size(), false);
  for (qsizetype i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[std::size_t(i)])
    kept[std::size_t(i)] = true;
  return kept;
}

}  // namespace

TaskGridModel::TaskGridModel(QObject* parent) : TaskGridModel(StateContainer::instance(), parent) {}

TaskGridModel::TaskGridModel(TaskCtlProvider* ctl, QObject* parent)
    : QAbstractListModel(parent), ctl_(ctl) {
  if (!ctl_) return;
  connect(ctl_, &TaskCtlProvider::changed, this, &TaskGridModel::updateServerHealth);
  connect(ctl_, &TaskCtlProvider::changed, this, &TaskGridModel::refresh);
  updateServerHealth();
  connect(ctl_, &TaskCtlProvider::shownTasksReplaced, this, &TaskGridModel::replaceTasks);
  refresh();
}

void TaskGridModel::updateServerHealth() {
  QSet<QString> failing;
  for (const NasModel& nas : std::as_const(ctl_->nasList)) {
    if (!nas.tmp->message.err.isEmpty()) failing.insert(nas.uuid);
  }
  if (failing == failingServers_) return;
  failingServers_ = std::move(failing);
  emit serverHealthChanged();
}

QString TaskGridModel::keyOf(const TaskModel& task) {
  return task.nasUUID + u'\x1f' + (std::holds_alternative<qint64>(task.uuid) ? u'#' : u'$') +
         taskIdText(task.uuid);
}

int TaskGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int TaskGridModel::allCount() const {
  return allCount_;
}

int TaskGridModel::rowOf(const QString& key) const {
  return rowOfKey_.value(key, -1);
}

QString TaskGridModel::keyAt(int row) const {
  return row >= 0 && row < count() ? rows_[std::size_t(row)].key : QString();
}

TaskPtr TaskGridModel::taskAt(int row) const {
  return row >= 0 && row < count() ? rows_[std::size_t(row)].task : nullptr;
}

QHash<int, QByteArray> TaskGridModel::roleNames() const {
  return {{KeyRole, "key"},
          {NasUuidRole, "nasUuid"},
          {TitleRole, "title"},
          {HasMatchRole, "hasMatch"},
          {BackdropRole, "backdrop"},
          {StatusIconRole, "statusIcon"},
          {StatusLabelRole, "statusLabel"},
          {StatusColorRole, "statusColor"},
          {AlertColorRole, "alertColor"},
          {ActivityColorRole, "activityColor"},
          {StripeColorRole, "stripeColor"},
          {ProgressRole, "progress"},
          {ShowProgressRole, "showProgress"},
          {SizeTextRole, "sizeText"},
          {ReseedRole, "reseed"},
          {DlSpeedRole, "dlSpeed"},
          {HasUploadRole, "hasUpload"},
          {UploadTextRole, "uploadText"},
          {UpSpeedRole, "upSpeed"},
          {SavePathRole, "savePath"},
          {ServerTitleRole, "serverTitle"},
          {CategoryRole, "category"},
          {TagsRole, "tags"},
          {TrackersRole, "trackers"},
          {ErrorRole, "error"},
          {AddedRole, "added"},
          {EtaRole, "eta"},
          {SelectedRole, "selected"},
          {ActionStartsRole, "actionStarts"}};
}

const QStringList& TaskGridModel::trackerNamesOf(const Row& row) const {
  auto it = trackerNames_.find(row.key);
  if (it == trackerNames_.end()) {
    it = trackerNames_.insert(row.key,
                              TaskCard::trackerNames(row.task->trackers, ctl_->trackerAliases));
  }
  return *it;
}

QVariant TaskGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count() || !ctl_) return {};
  const Row& row = rows_[std::size_t(index.row())];
  const TaskModel& t = *row.task;
  const bool match = row.tmdb != nullptr;
  switch (Role(role)) {
    case KeyRole:
      return row.key;
    case NasUuidRole:
      return t.nasUUID;
    case TitleRole:
      return match ? row.tmdb->title : t.title;
    case HasMatchRole:
      return match;
    case BackdropRole:
      return match ? TaskCard::backdropUrl(ctl_->services.install.tmdbImageBase, row.tmdb->backdrop)
                   : QString();
    case StatusIconRole:
      return statusOf(t).icon;
    case StatusLabelRole:
      return statusOf(t).label;
    case StatusColorRole:
      return statusOf(t).color;
    case AlertColorRole:
      return TaskCard::alertColor(t);
    case ActivityColorRole:
      return TaskCard::activityColor(t);
    case StripeColorRole:
      return TaskCard::stripeColor(t, display_.editMode, row.selected);
    case ProgressRole:
      return t.sizeModel.progress;
    case ShowProgressRole:
      return TaskCard::showsProgressBar(t.sizeModel.progress);
    case SizeTextRole:
      return TaskCard::sizeText(t.sizeModel);
    case ReseedRole:
      return t.isFuZhong;
    case DlSpeedRole:
      return TaskCard::speedText(t.speedModel.dl);
    case HasUploadRole:
      return TaskCard::hasUploadLine(t);
    case UploadTextRole:
      return TaskCard::uploadText(t);
    case UpSpeedRole:
      return TaskCard::hasUploadLine(t) ? TaskCard::speedText(t.speedModel.up) : QString();
    case SavePathRole:
      return t.fileModel.savePath;
    case ServerTitleRole:
      return display_.serverTitles.value(t.nasUUID);
    case CategoryRole:
      return display_.showCategory ? t.category : QString();
    case TagsRole:
      return display_.showTag ? t.tags.join(QStringLiteral(", ")) : QString();
    case TrackersRole:
      return display_.showTracker ? TaskCard::trackerText(trackerNamesOf(row)) : QString();
    case ErrorRole:
      return display_.showError ? t.msgModel.err : QString();
    case AddedRole:
      return TaskCard::addedText(t.dateModel.add);
    case EtaRole:
      return TaskCard::etaText(t);
    case SelectedRole:
      return row.selected;
    case ActionStartsRole:
      return TaskGrid::actionStarts(t.status);
  }
  return {};
}

double TaskGridModel::estimatedHeight(int row, double width) const {
  const TaskPtr t = taskAt(row);
  if (!t) return 0;
  constexpr double line = 19;
  double h = 36 + 2 + 8 + 2 * line;  // title band, progress bar, padding, size and folder lines
  if (TaskCard::hasUploadLine(*t)) h += line;
  if (display_.showCategory && !t->category.isEmpty()) h += line;
  if (display_.showTag && !t->tags.isEmpty()) h += line;
  if (display_.showTracker && !t->trackers.isEmpty()) h += line;
  if (display_.showError && !t->msgModel.err.isEmpty()) {
    const double perLine = std::max(1.0, (width - 40) / 7);
    h += line * std::ceil(double(t->msgModel.err.size()) / perLine);
  }
  if (t->dateModel.add > 0 || t->speedModel.dl > 0) h += line + 4;
  return h;
}

const QList<TaskPtr>& TaskGridModel::sourceList() const {
  if (ctl_->editMode && (!ctl_->searchResults.isEmpty() || !ctl_->searchKeyword.isEmpty()))
    return ctl_->searchResults;
  return ctl_->shownTasks;
}

TaskGridModel::Display TaskGridModel::currentDisplay() const {
  Display d;
  d.editMode = ctl_->editMode;
  const Task& show = ctl_->globalConfig.show.task;
  d.showCategory = show.category;
  d.showTag = show.tag;
  d.showTracker = show.tracker;
  d.showError = show.error;
  for (const NasModel& nas : std::as_const(ctl_->nasList)) {
    if (!d.serverTitles.contains(nas.uuid)) d.serverTitles.insert(nas.uuid, nas.title);
  }
  return d;
}

bool TaskGridModel::isSelected(const TaskModel& task) const {
  const QStringList* keys = ctl_->selection.find(task.nasUUID);
  return keys && keys->contains(selectionKey(task));
}

TaskGridModel::Seen TaskGridModel::currentSeen() const {
  const QList<TaskPtr>& source = sourceList();
  return Seen{ctl_->shownRevision, source.constData(), source.size(), ctl_->allTasks.size(),
              ctl_->selection};
}

void TaskGridModel::replaceTasks(const QList<TaskPtr>& tasks) {
  // Rows are made from the shown list; a search in edit mode shows its own results.
  if (!ctl_ || &sourceList() != &ctl_->shownTasks || !(seen_ == currentSeen())) return;
  std::vector<std::pair<int, TaskPtr>> rows;
  rows.reserve(std::size_t(tasks.size()));
  for (const TaskPtr& t : tasks) {
    const int row = rowOf(keyOf(*t));
    if (row >= 0) rows.emplace_back(row, t);
  }
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const bool anySelection = !ctl_->selection.isEmpty();
  bool any = false;
  for (auto& [row, t] : rows) {
    const Row& was = rows_[std::size_t(row)];
    any |= updateRow(row, Row{was.key, t, ctl_->movieMatchOf(*t), anySelection && isSelected(*t)});
  }
  flushChanged();
  if (any) emit refreshed();
}

void TaskGridModel::refresh() {
  if (!ctl_) return;
  const Display display = currentDisplay();
  Seen seen = currentSeen();
  const QList<TaskPtr>& source = sourceList();
  const bool searching = &source == &ctl_->searchResults;
  const TaskGrid::ResultsQuery query =
      TaskGrid::resultsQuery(searching, ctl_->searchKeyword, ctl_->globalConfig.filter);
  // Notifications of server totals, settings and the like leave the rows as they are.
  if (display == display_ && seen == seen_ && query_ && *query_ == query) return;
  seen_ = std::move(seen);
  if (display.editMode != display_.editMode) trackerNames_.clear();
  const bool editModeToggled = display.editMode != display_.editMode;
  const bool displayChanged = !(display == display_);
  display_ = display;

  std::vector<Row> next;
  next.reserve(std::size_t(source.size()));
  const bool anySelection = !ctl_->selection.isEmpty();
  for (const TaskPtr& t : source) {
    next.push_back(Row{QString(), t, ctl_->movieMatchOf(*t), anySelection && isSelected(*t)});
  }
  const int before = count();
  const int allBefore = allCount_;
  const QString placeholderBefore = placeholder_;
  allCount_ = int(ctl_->allTasks.size());
  const bool newQuery = query_ && !(*query_ == query);
  query_ = query;
  if (!source.isEmpty() || (searching && !ctl_->shownTasks.isEmpty()))
    placeholder_.clear();
  else
    placeholder_ =
        ctl_->allTasks.isEmpty() ? QStringLiteral("waiting") : QStringLiteral("filtered");
  if (!updateInOrder(next)) {
    for (Row& r : next) {
      if (r.key.isEmpty()) r.key = keyOf(*r.task);
    }
    applyRows(std::move(next));
  }
  if (displayChanged && !rows_.empty()) {
    emit dataChanged(
        index(0), index(count() - 1),
        {StripeColorRole, ServerTitleRole, CategoryRole, TagsRole, TrackersRole, ErrorRole});
  }
  if (before != count() || allBefore != allCount_ || placeholderBefore != placeholder_)
    emit countChanged();
  if (editModeToggled) emit editModeChanged();
  if (newQuery) emit queryChanged();
  emit refreshed();
}

bool TaskGridModel::updateInOrder(std::vector<Row>& next) {
  // Most polls keep the order: the same task objects, or new ones of the same tasks, in place.
  if (next.size() != rows_.size()) return false;
  for (std::size_t i = 0; i < next.size(); ++i) {
    const TaskModel& now = *next[i].task;
    const TaskModel& was = *rows_[i].task;
    if (&now != &was && (now.uuid != was.uuid || now.nasUUID != was.nasUUID)) return false;
    next[i].key = rows_[i].key;
  }
  for (std::size_t i = 0; i < next.size(); ++i) updateRow(int(i), std::move(next[i]));
  flushChanged();
  return true;
}

bool TaskGridModel::updateRow(int i, Row&& next) {
  const RoleSet roles = changedRoles(rows_[std::size_t(i)], next);
  rows_[std::size_t(i)] = std::move(next);
  if (roles == 0) return false;
  if (roles != changedSet_ || changedTo_ != i - 1) flushChanged();
  if (changedFrom_ < 0) changedFrom_ = i;
  changedTo_ = i;
  changedSet_ = roles;
  return true;
}

void TaskGridModel::flushChanged() {
  if (changedFrom_ < 0) return;
  emit dataChanged(index(changedFrom_), index(changedTo_), rolesOf(changedSet_));
  changedFrom_ = changedTo_ = -1;
  changedSet_ = 0;
}

QList<int> TaskGridModel::rolesOf(RoleSet set) {
  QList<int> roles;
  for (int bit = 0; set != 0; ++bit, set >>= 1) {
    if (set & 1) roles.append(KeyRole + bit);
  }
  return roles;
}

TaskGridModel::RoleSet TaskGridModel::changedRoles(const Row& a, const Row& b) const {
  RoleSet roles = 0;
  const auto add = [&roles](std::initializer_list<Role> changed) {
    for (const Role r : changed) roles |= RoleSet(1) << (r - KeyRole);
  };
  if (a.selected != b.selected) add({SelectedRole, StripeColorRole});
  if (a.tmdb != b.tmdb || (a.tmdb && *a.tmdb != *b.tmdb))
    add({TitleRole, HasMatchRole, BackdropRole});
  if (a.task == b.task) return roles;
  const TaskModel& x = *a.task;
  const TaskModel& y = *b.task;
  const bool colours = x.status != y.status || (x.speedModel.up > 0) != (y.speedModel.up > 0) ||
                       x.msgModel.err.isEmpty() != y.msgModel.err.isEmpty();
  if (!b.tmdb && x.title != y.title) add({TitleRole});
  if (x.status != y.status)
    add({StatusIconRole, StatusLabelRole, StatusColorRole, ActionStartsRole});
  if (colours) add({AlertColorRole, ActivityColorRole, StripeColorRole});
  if (x.sizeModel != y.sizeModel) add({ProgressRole, ShowProgressRole, SizeTextRole});
  if (x.sizeModel.uploaded != y.sizeModel.uploaded || x.ratioModel.current != y.ratioModel.current)
    add({UploadTextRole});
  if (x.speedModel.dl != y.speedModel.dl) add({DlSpeedRole});
  if (x.speedModel.up != y.speedModel.up) add({UpSpeedRole});
  if (x.hash != y.hash) add({HasUploadRole, UploadTextRole, UpSpeedRole});
  if (x.isFuZhong != y.isFuZhong) add({ReseedRole});
  if (x.fileModel.savePath != y.fileModel.savePath) add({SavePathRole});
  if (x.category != y.category) add({CategoryRole});
  if (x.tags != y.tags) add({TagsRole});
  if (x.msgModel.err != y.msgModel.err) add({ErrorRole});
  if (x.dateModel.add != y.dateModel.add) add({AddedRole});
  if (x.dateModel.eta != y.dateModel.eta || (x.speedModel.dl > 0) != (y.speedModel.dl > 0))
    add({EtaRole});
  return roles;
}

void TaskGridModel::removeGone(const QHash<QString, qsizetype>& nextIndex) {
  qsizetype end = qsizetype(rows_.size());
  while (end > 0) {
    if (nextIndex.contains(rows_[std::size_t(end - 1)].key)) {
      --end;
      continue;
    }
    qsizetype first = end - 1;
    while (first > 0 && !nextIndex.contains(rows_[std::size_t(first - 1)].key)) --first;
    beginRemoveRows({}, int(first), int(end - 1));
    for (qsizetype i = first; i < end; ++i) trackerNames_.remove(rows_[std::size_t(i)].key);
    rows_.erase(rows_.begin() + first, rows_.begin() + end);
    endRemoveRows();
    end = first;
  }
}

void TaskGridModel::placeInOrder(std::vector<Row>& next) {
  // Targets of the present rows in their current order; the longest increasing run stays put.
  QHash<QString, qsizetype> target;
  target.reserve(qsizetype(next.size()));
  for (qsizetype i = 0; i < qsizetype(next.size()); ++i) target.insert(next[std::size_t(i)].key, i);
  std::vector<qsizetype> targets;
  targets.reserve(rows_.size());
  for (const Row& r : rows_) targets.push_back(target.value(r.key));
  if (std::is_sorted(targets.begin(), targets.end())) return;
  const std::vector<bool> kept = longestIncreasing(targets);
  const auto movers = qsizetype(std::count(kept.begin(), kept.end(), false));

  if (movers > kMaxSingleMoves) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<qsizetype> order(rows_.size());
    for (qsizetype i = 0; i < qsizetype(order.size()); ++i) order[std::size_t(i)] = i;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
      return targets[std::size_t(a)] < targets[std::size_t(b)];
    });
    std::vector<int> newRowOf(rows_.size());
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (qsizetype i = 0; i < qsizetype(order.size()); ++i) {
      newRowOf[std::size_t(order[std::size_t(i)])] = int(i);
      sorted.push_back(std::move(rows_[std::size_t(order[std::size_t(i)])]));
    }
    rows_ = std::move(sorted);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& i : persistent) moved.append(index(newRowOf[std::size_t(i.row())]));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return;
  }

  // Single moves: each row out of place goes right after the present row that precedes it in
  // the new order; rows are found by their target, an integer.
  std::vector<bool> isMover(next.size(), false);
  for (qsizetype i = 0; i < qsizetype(rows_.size()); ++i) {
    if (!kept[std::size_t(i)]) isMover[std::size_t(targets[std::size_t(i)])] = true;
  }
  const auto positionOf = [&](qsizetype t) {
    for (qsizetype i = 0; i < qsizetype(targets.size()); ++i) {
      if (targets[std::size_t(i)] == t) return i;
    }
    return qsizetype(-1);
  };
  qsizetype previous = -1;  // target of the last present row met in the new order
  for (qsizetype t = 0; t < qsizetype(next.size()); ++t) {
    if (!rowOfKey_.contains(next[std::size_t(t)].key)) continue;  // new, inserted later
    if (isMover[std::size_t(t)]) {
      const qsizetype from = positionOf(t);
      qsizetype to = previous < 0 ? 0 : positionOf(previous) + 1;
      if (to > from) --to;
      if (to != from) {
        beginMoveRows({}, int(from), int(from), {}, int(from < to ? to + 1 : to));
        Row r = std::move(rows_[std::size_t(from)]);
        rows_.erase(rows_.begin() + from);
        rows_.insert(rows_.begin() + to, std::move(r));
        const qsizetype tv = targets[std::size_t(from)];
        targets.erase(targets.begin() + from);
        targets.insert(targets.begin() + to, tv);
        endMoveRows();
      }
    }
    previous = t;
  }
}

void TaskGridModel::applyRows(std::vector<Row> next) {
  QHash<QString, qsizetype> nextIndex;
  nextIndex.reserve(qsizetype(next.size()));
  bool repeated = false;
  for (qsizetype i = 0; i < qsizetype(next.size()); ++i) {
    repeated |= nextIndex.contains(next[std::size_t(i)].key);
    nextIndex.insert(next[std::size_t(i)].key, i);
  }
  if (repeated) {
    // A task listed twice is shown once, where it first appears.
    QSet<QString> seen;
    std::erase_if(next, [&](const Row& r) {
      const bool again = seen.contains(r.key);
      seen.insert(r.key);
      return again;
    });
  }
  removeGone(nextIndex);
  placeInOrder(next);

  // The present rows are in order now: insert the new ones and compare the others.
  for (qsizetype i = 0; i < qsizetype(next.size()); ++i) {
    Row& wanted = next[std::size_t(i)];
    if (i < qsizetype(rows_.size()) && rows_[std::size_t(i)].key == wanted.key) {
      updateRow(int(i), std::move(wanted));
      continue;
    }
    flushChanged();
    // A present row would be in place by now: this one and those that follow it unknown are new.
    qsizetype last = i;
    while (last + 1 < qsizetype(next.size()) &&
           !rowOfKey_.contains(next[std::size_t(last + 1)].key))
      ++last;
    beginInsertRows({}, int(i), int(last));
    for (qsizetype j = i; j <= last; ++j)
      rows_.insert(rows_.begin() + j, std::move(next[std::size_t(j)]));
    endInsertRows();
    i = last;
  }
  flushChanged();
  reindex();
}

void TaskGridModel::reindex() {
  rowOfKey_.clear();
  rowOfKey_.reserve(qsizetype(rows_.size()));
  for (int i = 0; i < int(rows_.size()); ++i) rowOfKey_.insert(rows_[std::size_t(i)].key, i);
}
