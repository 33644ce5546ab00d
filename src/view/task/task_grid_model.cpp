/*
 * Keeps list rows in step with the shown tasks, or with the search results in edit mode, using as
 * few view signals as it can. The state object's changed signal runs refresh, which stops early
 * when nothing it reads differs; otherwise updateInOrder handles an unchanged order, and applyRows
 * removes, moves and inserts rows or resets them. replaceTasks swaps single records between
 * refreshes. Each row owns a slot number that stays with it as it moves: slotOfKey_ and
 * slotOfTask_ lead to the slot, and rowOfSlot_ leads on to the row once indexRows has run.
 */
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
/// Each run of gone or new rows is a signal that the view follows by shifting every row after
/// it; above this many (another filter, say), the rows are made anew in one reset.
constexpr qsizetype kMaxSingleRuns = 64;
// These two marks stand where a slot number would. Slots start at 0, so a test for a negative
// number covers both.
constexpr int kNew = -1;
constexpr int kRepeated = -2;

TaskStatus statusOf(const TaskModel& t) {
  TaskStatus s;
  s.setStatus(t.status);
  return s;
}

/// The positions of the longest increasing run (not necessarily contiguous) of `values`.
std::vector<bool> longestIncreasing(const std::vector<qsizetype>& values) {
  std::vector<qsizetype> tails;  // index into values of the smallest tail of each length
  std::vector<qsizetype> before(values.size(), -1);
  // For the values 3, 1, 2 the 1 replaces the 3 as the smallest tail of length one, then the 2
  // extends it; positions 1 and 2 are kept and position 0 is not.
  for (qsizetype i = 0; i < qsizetype(values.size()); ++i) {
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), values[std::size_t(i)],
                         [&](qsizetype j, qsizetype v) { return values[std::size_t(j)] < v; });
    // Links to the tail of the run that is one shorter, so that the run can be walked back
    // afterwards.
    if (at != tails.begin()) before[std::size_t(i)] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<bool> kept(values.size(), false);
  // Walks back from the end of the longest run. With no values the start is -1 and nothing is
  // marked.
  for (qsizetype i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[std::size_t(i)])
    kept[std::size_t(i)] = true;
  return kept;
}

}  // namespace

TaskGridModel::TaskGridModel(QObject* parent) : TaskGridModel(StateContainer::instance(), parent) {}

TaskGridModel::TaskGridModel(TaskCtlProvider* ctl, QObject* parent)
    : QAbstractListModel(parent), ctl_(ctl) {
  if (!ctl_) return;
  // Qt calls slots in the order they were connected, so failingServers_ is up to date before
  // refresh emits its signals.
  connect(ctl_, &TaskCtlProvider::changed, this, &TaskGridModel::updateServerHealth);
  connect(ctl_, &TaskCtlProvider::changed, this, &TaskGridModel::refresh);
  updateServerHealth();
  connect(ctl_, &TaskCtlProvider::shownTasksReplaced, this, &TaskGridModel::replaceTasks);
  // Fills the rows at once rather than at the first notification.
  refresh();
}

void TaskGridModel::updateServerHealth() {
  QSet<QString> failing;
  for (const NasModel& nas : std::as_const(ctl_->nasList)) {
    if (!nas.tmp->message.err.isEmpty()) failing.insert(nas.uuid);
  }
  // Polls that leave the same servers failing cause no signal.
  if (failing == failingServers_) return;
  failingServers_ = std::move(failing);
  emit serverHealthChanged();
}

QString TaskGridModel::keyOf(const TaskModel& task) {
  // The mark before the id tells numbers from texts: on one server the number 5 gives "#5" and the
  // text "5" gives "$5", so the two never share a row.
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
  const int slot = slotOfKey_.value(key, -1);
  if (slot < 0) return -1;
  // Row numbers go stale after an insert, a move or a removal and are worked out again only when
  // someone asks.
  indexRows();
  return rowOfSlot_[std::size_t(slot)];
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
          {StartOrPauseRole, "startOrPause"}};
}

const QStringList& TaskGridModel::trackerNamesOf(const Row& row) const {
  // Names are worked out at the first request for a key and then kept until takeMade, release or a
  // switch of edit mode drops them. The returned reference points into the hash, so use it before
  // the hash changes again.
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
      // A matched card shows the match's title, which is why changedRoles reports the title when
      // the match changes and ignores the task's own title while there is one.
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
    case StartOrPauseRole:
      return TaskGrid::startOrPauseName(
          TaskGrid::startOrPause(display_.serverTypes.value(t.nasUUID), t.status));
  }
  return {};
}

double TaskGridModel::estimatedHeight(int row, double width) const {
  const TaskPtr t = taskAt(row);
  if (!t) return 0;
  constexpr double line = 19;
  // The fixed part is 36 + 2 + 8 + 38 = 84; each optional line that the card shows adds 19.
  double h = 36 + 2 + 8 + 2 * line;  // title band, progress bar, padding, size and folder lines
  if (TaskCard::hasUploadLine(*t)) h += line;
  if (display_.showCategory && !t->category.isEmpty()) h += line;
  if (display_.showTag && !t->tags.isEmpty()) h += line;
  if (display_.showTracker && !t->trackers.isEmpty()) h += line;
  if (display_.showError && !t->msgModel.err.isEmpty()) {
    // About 7 units a character: at width 390 a line holds 50, so an error of 120 characters takes
    // 3 lines, or 57. The lower bound of 1 keeps the divisor positive at widths of 40 and less.
    const double perLine = std::max(1.0, (width - 40) / 7);
    h += line * std::ceil(double(t->msgModel.err.size()) / perLine);
  }
  if (t->dateModel.add > 0 || !TaskCard::etaText(*t).isEmpty()) h += line + 4;
  return h;
}

const QList<TaskPtr>& TaskGridModel::sourceList() const {
  // A keyword without hits still selects the search results, so the list is then empty instead of
  // falling back to the shown tasks. The callers compare the address of the returned list to learn
  // which one is in use.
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
    // When a uuid occurs twice, the first server in the list gives the title and the type.
    if (!d.serverTitles.contains(nas.uuid)) d.serverTitles.insert(nas.uuid, nas.title);
    if (!d.serverTypes.contains(nas.uuid)) d.serverTypes.insert(nas.uuid, nas.type);
  }
  return d;
}

bool TaskGridModel::isSelected(const TaskModel& task, Making& making) const {
  if (ctl_->selection.isEmpty()) return false;
  // The selection is turned into sets once for each Making, at the first row that needs them, so
  // each further row costs a hash lookup instead of a search through a list.
  if (!making.selected) {
    making.selected.emplace();
    for (const auto& [uuid, keys] : ctl_->selection)
      making.selected->insert(uuid, QSet<QString>(keys.cbegin(), keys.cend()));
  }
  const auto it = making.selected->constFind(task.nasUUID);
  return it != making.selected->cend() && it->contains(selectionKey(task));
}

TaskGridModel::Row TaskGridModel::rowFor(const TaskPtr& task, Making& making) const {
  // Key and slot are left unset. An existing row keeps its own through takeMade; a new one gets
  // its key from freshKeys and its slot from adopt.
  Row row;
  row.task = task;
  row.tmdb = ctl_->movieMatchOf(*task);
  row.selected = isSelected(*task, making);
  return row;
}

TaskGridModel::Seen TaskGridModel::currentSeen() const {
  const QList<TaskPtr>& source = sourceList();
  // The revision, the list's data address and its size stand for its content, so a changed list is
  // noticed without comparing the tasks one by one.
  return Seen{ctl_->shownRevision, source.constData(), source.size(), ctl_->allTasks.size(),
              ctl_->selection};
}

// Takes new records of listed tasks into their rows without a full refresh. If the state object
// has moved on from what refresh last saw, nothing is done here and the rows are left to the next
// refresh.
void TaskGridModel::replaceTasks(const QList<TaskPtr>& tasks) {
  // Rows are made from the shown list; a search in edit mode shows its own results.
  if (!ctl_ || &sourceList() != &ctl_->shownTasks || !(seen_ == currentSeen())) return;
  std::vector<std::pair<int, TaskPtr>> rows;
  rows.reserve(std::size_t(tasks.size()));
  for (const TaskPtr& t : tasks) {
    const int row = rowOf(keyOf(*t));
    if (row >= 0) rows.emplace_back(row, t);
  }
  // Sorted by row, because updateRow can only join a change to the one on the row directly before
  // it.
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  Making making;
  bool any = false;
  for (auto& [row, t] : rows) any |= updateRow(row, rowFor(t, making));
  flushChanged();
  if (any) emit refreshed();
}

void TaskGridModel::refresh() {
  if (!ctl_) return;
  const Display display = currentDisplay();
  Seen seen = currentSeen();
  const QList<TaskPtr>& source = sourceList();
  // Both lists belong to the state object, so equal addresses mean that the search results are the
  // source.
  const bool searching = &source == &ctl_->searchResults;
  const TaskGrid::ResultsQuery query =
      TaskGrid::resultsQuery(searching, ctl_->searchKeyword, ctl_->globalConfig.filter);
  // Notifications of server totals, settings and the like leave the rows as they are.
  if (display == display_ && seen == seen_ && query_ && *query_ == query) return;
  Making making;
  // Both flags compare with the old seen_ and matches_, so they must be set before those are
  // overwritten below.
  making.selectionChanged = !(seen.selection == seen_.selection);
  making.matchesChanged = !(ctl_->movieMatches == matches_);
  if (making.matchesChanged) matches_ = ctl_->movieMatches;
  seen_ = std::move(seen);
  if (display.editMode != display_.editMode) trackerNames_.clear();
  const bool editModeToggled = display.editMode != display_.editMode;
  const bool displayChanged = !(display == display_);
  display_ = display;

  const int before = count();
  const int allBefore = allCount_;
  const QString placeholderBefore = placeholder_;
  allCount_ = int(ctl_->allTasks.size());
  // The first query ever set does not count as a new one, so the first refresh emits no
  // queryChanged.
  const bool newQuery = query_ && !(*query_ == query);
  query_ = query;
  // With 40 tasks in all and none shown the placeholder is "filtered"; with no tasks at all it is
  // "waiting". A search without hits sets neither as long as the list behind it has tasks.
  if (!source.isEmpty() || (searching && !ctl_->shownTasks.isEmpty()))
    placeholder_.clear();
  else
    placeholder_ =
        ctl_->allTasks.isEmpty() ? QStringLiteral("waiting") : QStringLiteral("filtered");
  if (!updateInOrder(source, making)) applyRows(source, making);
  // These roles depend on display_, which changedRoles does not see as it compares only rows. They
  // are announced once the rows are in place, so that the indexes fit.
  if (displayChanged && !rows_.empty()) {
    emit dataChanged(
        index(0), index(count() - 1),
        {StripeColorRole, ServerTitleRole, CategoryRole, TagsRole, TrackersRole, ErrorRole});
  }
  // The signals come last, so that a handler finds rows, counts and placeholder all in their new
  // state.
  if (before != count() || allBefore != allCount_ || placeholderBefore != placeholder_)
    emit countChanged();
  if (editModeToggled) emit editModeChanged();
  if (newQuery) emit queryChanged();
  emit refreshed();
}

bool TaskGridModel::updateInOrder(const QList<TaskPtr>& source, Making& making) {
  // Most polls keep the order: the same task objects, or new ones of the same tasks, in place.
  if (source.size() != qsizetype(rows_.size())) return false;
  // This pass only compares. Returning false before anything is changed lets applyRows start from
  // untouched rows.
  qsizetype newRecords = 0;
  for (qsizetype i = 0; i < source.size(); ++i) {
    const TaskModel& now = *source[i];
    const TaskModel& was = *rows_[std::size_t(i)].task;
    if (&now == &was) continue;
    if (now.uuid != was.uuid || now.nasUUID != was.nasUUID) return false;
    ++newRecords;
  }
  // Many new records (a whole list again): the rows are found by record anew when needed.
  if (newRecords > source.size() / 8) {
    // With 800 tasks, 100 new records keep the index and 101 drop it. Without it takeMade skips a
    // removal and an insertion for each row, and applyRows builds it again when it needs it.
    slotOfTask_.clear();
    recordsIndexed_ = false;
  }
  for (qsizetype i = 0; i < source.size(); ++i) {
    if (!madeAlike(rows_[std::size_t(i)], source[i], making))
      updateRow(int(i), rowFor(source[i], making));
  }
  flushChanged();
  return true;
}

void TaskGridModel::takeMade(Row& row, Row&& made) {
  // A card's tracker names are kept while its task announces to the same trackers: a list that
  // brings trackers (Transmission sends them only while they are shown) shows them at once.
  if (row.task != made.task && !TaskCard::sameAnnounces(row.task->trackers, made.task->trackers))
    trackerNames_.remove(row.key);
  // The index is keyed by the record's address. The old address must go before the row lets go of
  // the record, since freed memory can come back as another task's record.
  if (row.task != made.task && recordsIndexed_) {
    if (recordsIndexed_) slotOfTask_.remove(row.task.get());
    slotOfTask_.insert(made.task.get(), row.slot);
  }
  // The row's key and slot stay as they are; only what was made anew is taken over.
  row.task = std::move(made.task);
  row.tmdb = std::move(made.tmdb);
  row.selected = made.selected;
}

bool TaskGridModel::updateRow(int i, Row&& next) {
  Row& row = rows_[std::size_t(i)];
  // Compared first, because takeMade moves the contents out of `next`.
  const RoleSet roles = changedRoles(row, next);
  // The new record is taken even when no role changed, so that the row does not hold on to the
  // replaced one.
  takeMade(row, std::move(next));
  if (roles == 0) return false;
  // Neighbouring rows with the same changed roles share one signal: rows 3, 4 and 5 give a single
  // dataChanged from 3 to 5, while row 7 or a different set of roles starts another.
  if (roles != changedSet_ || changedTo_ != i - 1) flushChanged();
  if (changedFrom_ < 0) changedFrom_ = i;
  changedTo_ = i;
  changedSet_ = roles;
  return true;
}

// Pending changes are kept as row numbers, so they must be sent before an insert shifts the rows,
// and once more after the last row was compared.
void TaskGridModel::flushChanged() {
  if (changedFrom_ < 0) return;
  emit dataChanged(index(changedFrom_), index(changedTo_), rolesOf(changedSet_));
  changedFrom_ = changedTo_ = -1;
  changedSet_ = 0;
}

QList<int> TaskGridModel::rolesOf(RoleSet set) {
  QList<int> roles;
  // Bit n stands for the role KeyRole + n, as changedRoles sets it: a set of binary 101 gives
  // KeyRole and KeyRole + 2.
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
  // The same record object counts as unchanged in all its fields, so a task's change shows only
  // when its record is replaced, not when it is edited in place.
  if (a.task == b.task) return roles;
  const TaskModel& x = *a.task;
  const TaskModel& y = *b.task;
  // Only whether there is upload or an error matters for the colours: an upload speed going from 0
  // to 200 reports them, one going from 100 to 200 does not.
  const bool colours = x.status != y.status || (x.speedModel.up > 0) != (y.speedModel.up > 0) ||
                       x.msgModel.err.isEmpty() != y.msgModel.err.isEmpty();
  if (!b.tmdb && x.title != y.title) add({TitleRole});
  if (x.status != y.status)
    add({StatusIconRole, StatusLabelRole, StatusColorRole, StartOrPauseRole});
  if (colours) add({AlertColorRole, ActivityColorRole, StripeColorRole});
  if (x.sizeModel != y.sizeModel) add({ProgressRole, ShowProgressRole, SizeTextRole});
  if (x.sizeModel.uploaded != y.sizeModel.uploaded || x.ratioModel.current != y.ratioModel.current)
    add({UploadTextRole});
  if (x.speedModel.dl != y.speedModel.dl) add({DlSpeedRole});
  if (x.speedModel.up != y.speedModel.up) add({UpSpeedRole});
  // The upload speed is empty on a card without an upload line, so it is reported along with
  // HasUploadRole.
  if (x.hash != y.hash) add({HasUploadRole, UploadTextRole, UpSpeedRole});
  if (x.isFuZhong != y.isFuZhong) add({ReseedRole});
  if (x.fileModel.savePath != y.fileModel.savePath) add({SavePathRole});
  if (x.category != y.category) add({CategoryRole});
  if (x.tags != y.tags) add({TagsRole});
  if (!TaskCard::sameAnnounces(x.trackers, y.trackers)) add({TrackersRole});
  if (x.msgModel.err != y.msgModel.err) add({ErrorRole});
  if (x.dateModel.add != y.dateModel.add) add({AddedRole});
  if (x.dateModel.eta != y.dateModel.eta || (x.speedModel.dl > 0) != (y.speedModel.dl > 0))
    add({EtaRole});
  return roles;
}

// Gives a new row its slot; the key must be set already. Freed slots are used again, so rowOfSlot_
// grows with the largest number of rows held at once and not with each task ever listed.
void TaskGridModel::adopt(Row& row) {
  if (!freeSlots_.empty()) {
    row.slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    row.slot = int(rowOfSlot_.size());
    rowOfSlot_.push_back(-1);
  }
  slotOfKey_.insert(row.key, row.slot);
  if (recordsIndexed_) slotOfTask_.insert(row.task.get(), row.slot);
}

// Must run while the row still holds its key, record and slot. The slot can go to another task at
// once, so no index may still lead to it from the old one.
void TaskGridModel::release(const Row& row) {
  slotOfKey_.remove(row.key);
  slotOfTask_.remove(row.task.get());
  trackerNames_.remove(row.key);
  rowOfSlot_[std::size_t(row.slot)] = -1;
  freeSlots_.push_back(row.slot);
}

void TaskGridModel::indexRows() const {
  // Doing this on demand lets a series of removals, moves and inserts share one pass over the
  // rows.
  if (rowsIndexed_) return;
  for (int i = 0; i < int(rows_.size()); ++i)
    rowOfSlot_[std::size_t(rows_[std::size_t(i)].slot)] = i;
  rowsIndexed_ = true;
}

void TaskGridModel::removeGone(const std::vector<char>& listed) {
  const auto gone = [&](qsizetype i) { return !listed[std::size_t(rows_[std::size_t(i)].slot)]; };
  // Works from the end, so that the rows still to be looked at keep their numbers. With A B C D E
  // and B, C and E gone, row 4 goes first and then rows 1 to 2 together.
  qsizetype end = qsizetype(rows_.size());
  while (end > 0) {
    if (!gone(end - 1)) {
      --end;
      continue;
    }
    qsizetype first = end - 1;
    while (first > 0 && gone(first - 1)) --first;
    beginRemoveRows({}, int(first), int(end - 1));
    for (qsizetype i = first; i < end; ++i) release(rows_[std::size_t(i)]);
    rows_.erase(rows_.begin() + first, rows_.begin() + end);
    rowsIndexed_ = false;
    endRemoveRows();
    end = first;
  }
}

// `to` is the row's final number, while beginMoveRows wants the row it lands before, counted
// before the move: going down from 2 to 5 is passed as 6. The caller leaves out moves with equal
// ends, which Qt rejects.
void TaskGridModel::moveRow(qsizetype from, qsizetype to, std::vector<qsizetype>& targets,
                            std::vector<qsizetype>& rowOfTarget) {
  // Only the rows the moved one passes shift by one.
  beginMoveRows({}, int(from), int(from), {}, int(from < to ? to + 1 : to));
  const qsizetype low = std::min(from, to);
  const qsizetype high = std::max(from, to);
  // Moving row 1 to 3 turns A B C D into A C D B. Rows and targets are rotated alike, so that they
  // stay paired.
  const auto rotate = [&](auto& v) {
    if (from < to)
      std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
      std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
  };
  rotate(rows_);
  rotate(targets);
  for (qsizetype i = low; i <= high; ++i) rowOfTarget[std::size_t(targets[std::size_t(i)])] = i;
  rowsIndexed_ = false;
  endMoveRows();
}

// Row i belongs at place targets[i]. Places are unique but may have gaps where new tasks will be
// inserted. Example: rows A B C and a source of C X A B give the targets 2, 3, 0; A and B stay,
// and the single move takes C to the top.
void TaskGridModel::placeInOrder(std::vector<qsizetype>& targets) {
  // The longest increasing run of the rows' new places stays put; the others move.
  if (std::is_sorted(targets.begin(), targets.end())) return;
  const std::vector<bool> kept = longestIncreasing(targets);
  const auto movers = qsizetype(std::count(kept.begin(), kept.end(), false));

  if (movers > kMaxSingleMoves) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // After sorting, order[n] is the old row that becomes row n; newRowOf is its inverse and tells
    // where an old row went.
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
    rowsIndexed_ = false;
    // Read after layoutAboutToBeChanged, as views may create persistent indexes in answer to it.
    // They must be mapped to the new rows before layoutChanged, or selections and the current item
    // would point at other tasks.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& i : persistent) moved.append(index(newRowOf[std::size_t(i.row())]));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return;
  }

  // Rows out of place go one by one, in the order of their new places, next to the rows already
  // in order (kept or moved) that come before and after them.
  const qsizetype size = qsizetype(rows_.size());
  // Because of the gaps there can be more places than rows, so both vectors are sized by the
  // highest place.
  const qsizetype places = *std::max_element(targets.begin(), targets.end()) + 1;
  std::vector<qsizetype> rowOfTarget(std::size_t(places), -1);
  std::vector<char> inOrder(std::size_t(places), 0);
  for (qsizetype i = 0; i < size; ++i) {
    rowOfTarget[std::size_t(targets[std::size_t(i)])] = i;
    inOrder[std::size_t(targets[std::size_t(i)])] = kept[std::size_t(i)];
  }
  const auto ordered = [&](qsizetype row) {
    return inOrder[std::size_t(targets[std::size_t(row)])];
  };
  for (qsizetype t = 0; t < places; ++t) {
    const qsizetype from = rowOfTarget[std::size_t(t)];
    // A place without a row belongs to a new task that is inserted later.
    if (from < 0 || inOrder[std::size_t(t)]) continue;
    qsizetype to = from;
    // Looks at the nearest ordered row above. If it belongs after t, the search goes on up to an
    // ordered row that belongs before t, and the row lands right below that one.
    qsizetype up = from - 1;
    while (up >= 0 && !ordered(up)) --up;
    if (up >= 0 && targets[std::size_t(up)] > t) {
      while (up >= 0 && (!ordered(up) || targets[std::size_t(up)] > t)) --up;
      to = up + 1;
    } else {
      // The same search downwards. The row lands at `down - 1`, because taking it out from above
      // shifts the rows it passes up by one.
      qsizetype down = from + 1;
      while (down < size && !ordered(down)) ++down;
      if (down < size && targets[std::size_t(down)] < t) {
        while (down < size && (!ordered(down) || targets[std::size_t(down)] < t)) ++down;
        to = down - 1;
      }
    }
    if (to != from) moveRow(from, to, targets, rowOfTarget);
    // From now on the row serves as a fixed point for the places that follow.
    inOrder[std::size_t(t)] = 1;
  }
}

// Matches tasks to slots, then drops, moves and inserts. With rows A B C and a source of C X A C,
// B is gone, X is new and the second C is a repeat: B is removed, A moves below C, and X is
// inserted between them.
void TaskGridModel::applyRows(const QList<TaskPtr>& source, Making& making) {
  // The walk below reads rowOfSlot_ to follow the rows.
  indexRows();
  if (!recordsIndexed_) {
    slotOfTask_.reserve(qsizetype(rows_.size()));
    for (const Row& r : rows_) slotOfTask_.insert(r.task.get(), r.slot);
    recordsIndexed_ = true;
  }
  // Each listed task's row, found by its record while the records walk along the rows, else by
  // its key; a task listed twice is shown once, where it first appears.
  std::vector<int> slotOf(std::size_t(source.size()), kNew);
  std::vector<char> listed(rowOfSlot_.size(), 0);
  std::vector<qsizetype> targetOfSlot(rowOfSlot_.size(), -1);
  QHash<QString, qsizetype> newKeys;
  std::vector<QString> freshKeys;
  qsizetype place = 0;
  std::size_t cursor = 0;
  for (qsizetype j = 0; j < source.size(); ++j) {
    const TaskModel* record = source[j].get();
    int slot = kNew;
    QString key;
    // While records and rows run in step, a pointer comparison finds the row without any hash
    // lookup.
    if (cursor < rows_.size() && rows_[cursor].task.get() == record) {
      slot = rows_[cursor].slot;
    } else if (const auto it = slotOfTask_.constFind(record); it != slotOfTask_.cend()) {
      slot = *it;
    } else {
      // The key text is built only for a record that no row holds, such as a new object for a
      // known task.
      key = keyOf(*record);
      slot = slotOfKey_.value(key, kNew);
    }
    if (slot >= 0) {
      // The walk goes on behind the row just found, so a block of tasks that moved together is
      // again followed by pointer.
      cursor = std::size_t(rowOfSlot_[std::size_t(slot)]) + 1;
      if (listed[std::size_t(slot)]) {
        slotOf[std::size_t(j)] = kRepeated;
        continue;
      }
      listed[std::size_t(slot)] = 1;
      targetOfSlot[std::size_t(slot)] = place++;
      slotOf[std::size_t(j)] = slot;
      continue;
    }
    if (newKeys.contains(key)) {
      slotOf[std::size_t(j)] = kRepeated;
      continue;
    }
    newKeys.insert(key, j);
    freshKeys.push_back(std::move(key));
    // A new task uses up a place as well, which leaves the gap in the targets where it will go.
    ++place;
  }

  // Counts the signals that single steps would need: with A and B gone, C kept and D gone there
  // are 2 runs. Runs of new tasks are added below, where a repeat neither starts nor ends one.
  qsizetype runs = 0;
  bool inRun = false;
  for (const Row& r : rows_) {
    const bool gone = !listed[std::size_t(r.slot)];
    runs += gone && !inRun;
    inRun = gone;
  }
  inRun = false;
  for (const int slot : slotOf) {
    if (slot == kRepeated) continue;
    runs += slot == kNew && !inRun;
    inRun = slot == kNew;
  }
  if (runs > kMaxSingleRuns) return resetRows(source, slotOf, listed, freshKeys, making);

  removeGone(listed);
  std::vector<qsizetype> targets;
  targets.reserve(rows_.size());
  // Read after the removal, so that the targets line up with the rows that are left.
  for (const Row& r : rows_) targets.push_back(targetOfSlot[std::size_t(r.slot)]);
  if (!targets.empty()) placeInOrder(targets);

  // The present rows are in order now: insert the new ones and compare the others.
  std::size_t fresh = 0;
  // `i` is the row reached in the model and `j` the task reached in the source; a repeat advances
  // only `j`.
  qsizetype i = 0;
  for (qsizetype j = 0; j < source.size(); ++j) {
    const int slot = slotOf[std::size_t(j)];
    if (slot == kRepeated) continue;
    if (slot >= 0) {
      if (!madeAlike(rows_[std::size_t(i)], source[j], making))
        updateRow(int(i), rowFor(source[j], making));
      ++i;
      continue;
    }
    flushChanged();
    // This one and the new ones right after it.
    std::vector<Row> block;
    // A repeat inside a run of new tasks is passed over, so the tasks on both sides of it still go
    // into one insert.
    for (qsizetype k = j; k < source.size() && slotOf[std::size_t(k)] < 0; ++k) {
      if (slotOf[std::size_t(k)] == kRepeated) continue;
      Row r = rowFor(source[k], making);
      r.key = freshKeys[fresh++];
      block.push_back(std::move(r));
      // The outer loop then goes on after the last task put into the block.
      j = k;
    }
    beginInsertRows({}, int(i), int(i + qsizetype(block.size()) - 1));
    // The keys were set above, which adopt needs to enter the rows in the index.
    for (Row& r : block) adopt(r);
    rows_.insert(rows_.begin() + i, std::make_move_iterator(block.begin()),
                 std::make_move_iterator(block.end()));
    rowsIndexed_ = false;
    endInsertRows();
    i += qsizetype(block.size());
  }
  flushChanged();
  indexRows();
}

void TaskGridModel::resetRows(const QList<TaskPtr>& source, const std::vector<int>& slotOf,
                              const std::vector<char>& listed, std::vector<QString>& freshKeys,
                              Making& making) {
  beginResetModel();
  // Rows that are gone give up their slots first, so that the new rows below can take them.
  for (const Row& r : rows_) {
    if (!listed[std::size_t(r.slot)]) release(r);
  }
  std::vector<Row> next;
  next.reserve(std::size_t(source.size()));
  std::size_t fresh = 0;
  for (qsizetype j = 0; j < source.size(); ++j) {
    const int slot = slotOf[std::size_t(j)];
    if (slot == kRepeated) continue;
    if (slot >= 0) {
      // rowOfSlot_ still holds the old row numbers: applyRows indexed the rows and nothing has
      // moved since. Each listed slot occurs once, so no row is moved from twice.
      Row row = std::move(rows_[std::size_t(rowOfSlot_[std::size_t(slot)])]);
      // takeMade is used without updateRow, since the reset makes the view read all roles again
      // and single change signals have no use here.
      if (!madeAlike(row, source[j], making)) takeMade(row, rowFor(source[j], making));
      next.push_back(std::move(row));
      continue;
    }
    Row row = rowFor(source[j], making);
    // Keys were collected in source order, so taking the next one for each new task pairs them
    // correctly.
    row.key = std::move(freshKeys[fresh++]);
    adopt(row);
    next.push_back(std::move(row));
  }
  rows_ = std::move(next);
  rowsIndexed_ = false;
  indexRows();
  endResetModel();
}
