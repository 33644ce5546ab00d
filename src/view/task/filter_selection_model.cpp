/*
 * Turns the state object's tasks and stored filter into the pages of the filter and sort sheet,
 * and turns taps back into filters. A tap builds the next filter from the stored one and hands it
 * to changeFilterConf. The pages are rewritten only by refresh(), which runs at construction and
 * on each changed signal of the state object. Page numbers, Tab values and the positions in the
 * tables below have to agree, since the code moves between them by cast and by index.
 */
#include "view/task/filter_selection_model.h"

#include "data/filter_selection.h"
#include "data/taskctl.h"
#include "data/taskctl_filterext.h"
#include "data/taskctl_task_list_clear.h"
#include "generated/l10n.h"
#include "index/state_container.h"
#include "view/task/filter_icons.h"

#include <QQmlEngine>

using namespace FilterSelection;

namespace {

// Keys of the entries that are no members. On the member pages tap() tells them apart by its
// `fixed` argument, so a tag that is itself called "all" can still be chosen.
const QString kAll = QStringLiteral("all");
const QString kReserved = QStringLiteral("reserved");

// Indexed by page number. The empty first and last slots stand for the status and sort pages,
// which take their icons from their own tables.
const QString kMemberIcons[] = {{},
                                QStringLiteral("folder"),
                                QStringLiteral("local_offer"),
                                QStringLiteral("category"),
                                QStringLiteral("dns"),
                                {}};

// Label and bucket are pointers to members, so the table is fixed while the text and the task
// count are read anew at each refresh.
struct StatusRow {
  FilterStatus status;
  QString (S::*label)() const;
  QList<TaskPtr> TaskCtlProvider::*bucket;
  const char* icon;
  const char* color;
};
// The order here is the order shown. It need not follow FilterStatus, because each entry is keyed
// by its status name.
const StatusRow kStatusRows[] = {
    {FilterStatus::paused, &S::paused, &TaskCtlProvider::pausedTasks, "pause_circle_outline",
     "#FF9800"},
    {FilterStatus::queued, &S::queued, &TaskCtlProvider::queuedTasks, "hourglass_empty", "#FF5722"},
    {FilterStatus::checking, &S::verifyinglocaldata, &TaskCtlProvider::checkingTasks,
     "find_in_page", "#607D8B"},
    {FilterStatus::downloading, &S::downloading, &TaskCtlProvider::downloadingTasks,
     "file_download", "#2196F3"},
    {FilterStatus::seeding, &S::seeding, &TaskCtlProvider::seedingTasks, "file_upload", "#4CAF50"},
    {FilterStatus::active, &S::active, &TaskCtlProvider::activeTasks, "swap_vert", "#E91E63"},
    {FilterStatus::inError, &S::error, &TaskCtlProvider::errorTasks, "error_outline", "#F44336"},
    {FilterStatus::inFuZhong, &S::reseed, &TaskCtlProvider::crossSeedTasks, "repeat", "#58BFEC"},
};

struct SortRow {
  QString (S::*label)() const;
  const char* icon;
};
// An entry's position is its key, and tap() passes it to sortKeyAt(). The order must therefore
// match that function: a row moved here alone would store a different sort than its label says.
const SortRow kSortRows[kSortEntries] = {
    {&S::addedDate, "event"},         {&S::title, "title"},
    {&S::totalSize, "data_usage"},    {&S::uploaded, "cloud_upload"},
    {&S::ratio, "pie_chart_outline"}, {&S::percent, "timelapse"},
    {&S::rateUpload, "arrow_upward"}, {&S::rateDownload, "arrow_downward"},
};

QString counted(const QString& label, qsizetype count) {
  return label + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
}

// Cuts a whole phrase down to a short tab label: "Filter by tag" becomes "TAG". The match is
// case-sensitive, and the Chinese pieces are why the literals are read as UTF-8.
QString tabLabel(QString text) {
  for (const char* drop : {"Filter by ", "按", "筛选"}) text.remove(QString::fromUtf8(drop));
  return text.toUpper();
}

FilterEntry entry(const QString& key, const QString& title, const QString& icon, bool ticked,
                  const QString& color = {}) {
  FilterEntry e;
  e.key = key;
  e.title = title;
  e.icon = icon;
  e.ticked = ticked;
  e.iconColor = color;
  return e;
}

// An empty status list means no restriction, so it ticks the "all" entry. The other keys are
// status names, which tap() looks up again in the same filterStatusNames.
QList<FilterEntry> statusRows(const TaskCtlProvider& ctl) {
  const S& s = S::current();
  const Filter& f = ctl.globalConfig.filter;
  QList<FilterEntry> out{entry(kAll, counted(s.alltasks(), ctl.allTasks.size()),
                               QStringLiteral("format_list_bulleted"), f.seletedStatus.isEmpty())};
  for (const StatusRow& row : kStatusRows) {
    out.append(entry(QString::fromLatin1(filterStatusNames.name(row.status)),
                     counted((s.*row.label)(), (ctl.*row.bucket).size()),
                     QString::fromLatin1(row.icon), f.seletedStatus.contains(row.status),
                     QString::fromLatin1(row.color)));
  }
  return out;
}

QList<FilterEntry> memberEntries(const QStringList& members, const QStringList& chosen,
                                 const QString& icon) {
  QList<FilterEntry> out;
  out.reserve(members.size());
  for (const QString& m : members) out.append(entry(m, m, icon, chosen.contains(m)));
  return out;
}

QList<FilterEntry> sortRows(const Filter& f) {
  const S& s = S::current();
  QList<FilterEntry> out;
  for (int i = 0; i < kSortEntries; ++i) {
    FilterEntry e = entry(QString::number(i), (s.*kSortRows[i].label)().toUpper(),
                          QString::fromLatin1(kSortRows[i].icon), false);
    // Each entry carries the direction, but the arrow shows only where the entry's sort key is the
    // stored one. Turning the direction round therefore reports every sort row as changed.
    e.arrowShown = f.sortStatus == sortKeyAt(i);
    e.arrowUp = f.descSort;
    out.append(e);
  }
  return out;
}

}  // namespace

FilterSelectionModel::FilterSelectionModel(QObject* parent)
    : FilterSelectionModel(StateContainer::instance(), parent) {}

// `ctl` must not be null, as its task list is copied here. Later refreshes read directories, tags
// and categories from that copy, so those pages do not gain or lose members while the sheet is
// open.
FilterSelectionModel::FilterSelectionModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl), tasks_(ctl->allTasks) {
  // The models are members of this object and have no QObject parent. The QML engine must never
  // collect them, since that would delete memory inside this object.
  for (Page& page : pages_) {
    QQmlEngine::setObjectOwnership(&page.entries, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&page.fixed, QQmlEngine::CppOwnership);
  }
  connect(ctl_, &TaskCtlProvider::changed, this, &FilterSelectionModel::refresh);
  refresh();
}

// ctl_ is a QPointer and reads null if the state object was destroyed first, in which case there
// is nothing to withdraw.
FilterSelectionModel::~FilterSelectionModel() {
  // The sheet is gone, and its tracker tab with it.
  if (trackerTab_ && ctl_) ctl_->setTrackersInView(false);
}

QStringList FilterSelectionModel::marks() const {
  return restrictedCriterionIcons(ctl_->globalConfig.filter);
}

QVariantList FilterSelectionModel::tabs() const {
  const S& s = S::current();
  const QString labels[] = {tabLabel(s.filterByStatus()), tabLabel(s.filterByDir()),
                            tabLabel(s.filterByTag()),    tabLabel(s.filterByCategory()),
                            tabLabel(s.filterByServer()), s.taskSorting().toUpper()};
  QVariantList out;
  for (int i = 0; i < 6; ++i) {
    out.append(QVariantMap{{QStringLiteral("icon"), criterionIcon(Tab(i))},
                           {QStringLiteral("label"), labels[i]}});
  }
  return out;
}

// Trackers come from the live task list rather than the copy: tasks carry them only while the
// tracker page is shown, so the copy taken at opening may have none.
QStringList FilterSelectionModel::offered(int tab) const {
  switch (Tab(tab)) {
    case Tab::directory:
      return distinctPaths(tasks_);
    case Tab::tag:
      return distinctTags(tasks_);
    case Tab::category:
      return distinctCategories(tasks_);
    case Tab::tracker:
      return trackerNames(ctl_->allTasks, ctl_->trackerAliases);
    case Tab::status:
    case Tab::sort:
      break;
  }
  return {};
}

// Applies all pages in place, then notifies for marks and tabs; the entry models send their own
// signals. With a tag list of "a" and noTag, the entry "a" and the reserved entry are ticked and
// "all" is not. With an empty list only "all" is.
void FilterSelectionModel::refresh() {
  const S& s = S::current();
  const Filter& f = ctl_->globalConfig.filter;
  pages_[0].entries.apply(statusRows(*ctl_));
  for (Tab tab : {Tab::directory, Tab::tag, Tab::category, Tab::tracker}) {
    const int t = int(tab);
    const QStringList chosen = listOf(f, tab);
    pages_[t].entries.apply(memberEntries(offered(t), chosen, kMemberIcons[t]));
    QList<FilterEntry> fixed;
    if (tab == Tab::tag) {
      fixed.append(entry(kReserved, s.noTag().toUpper(), QStringLiteral("label_off"),
                         chosen.contains(FilterExt::noTag)));
    } else if (tab == Tab::category) {
      fixed.append(entry(kReserved, s.noCategory(), QStringLiteral("block"),
                         chosen.contains(FilterExt::noCategory)));
    }
    fixed.append(entry(kAll, tab == Tab::tracker ? s.allCategories() : s.alltasks(),
                       QStringLiteral("done_all"), chosen.isEmpty()));
    pages_[t].fixed.apply(fixed);
  }
  pages_[5].entries.apply(sortRows(f));
  emit changed();
}

// The page number is checked before it is cast to Tab. Each case fills `next` from the stored
// filter, and a key that fits no entry of a status or member page returns before anything is
// stored.
void FilterSelectionModel::tap(int tab, const QString& key, bool fixed) {
  if (tab < 0 || tab > int(Tab::sort)) return;
  const Filter& f = ctl_->globalConfig.filter;
  Filter next;
  switch (Tab(tab)) {
    case Tab::status:
      if (key == kAll) {
        next = toggleAllStatuses(f);
      } else if (const int status = filterStatusNames.indexOf(key); status >= 0) {
        next = toggleStatus(f, FilterStatus(status));
      } else {
        return;
      }
      break;
    case Tab::directory:
    case Tab::tag:
    case Tab::category:
    case Tab::tracker:
      if (!fixed) {
        next = toggleMember(f, Tab(tab), key);
      } else if (key == kAll) {
        next = toggleAll(f, Tab(tab), offered(tab));
      } else if (Tab(tab) == Tab::tag || Tab(tab) == Tab::category) {
        // "reserved" is only the entry's key. The filter holds the noTag or noCategory marker
        // instead, which is what refresh() looks for when it ticks the entry.
        next = toggleMember(f, Tab(tab),
                            Tab(tab) == Tab::tag ? FilterExt::noTag : FilterExt::noCategory);
      } else {
        // The directory and tracker pages have no reserved entry, so "all" is the only fixed key
        // they answer to.
        return;
      }
      break;
    case Tab::sort:
      // The key is the position written by sortRows(): "2" is the total size entry.
      next = chooseSort(f, sortKeyAt(key.toInt()));
      break;
  }
  ctl_->changeFilterConf(next);
}

void FilterSelectionModel::resetFilters() {
  ctl_->changeFilterConf(reset(ctl_->globalConfig.filter));
}

void FilterSelectionModel::refreshTaskList() {
  ctl_->buildTaskList();
  // As the pull does: a list that went wrong unseen is put right by whole lists.
  TaskListClear::reloadEveryTaskList(*ctl_, true);
}

void FilterSelectionModel::sheetClosed() {
  if (ctl_) FilterExt::showStoredFilter(*ctl_);
}

// The flag is kept so that the destructor can withdraw the request when the sheet goes away on the
// tracker page.
void FilterSelectionModel::showTab(int tab) {
  trackerTab_ = tab == int(Tab::tracker);
  ctl_->setTrackersInView(trackerTab_);
}
