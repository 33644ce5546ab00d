#pragma once
// The rules of the filter and sort sheet: which entries each tab offers, which are ticked, and the
// filter a tap stores. Every function returns the new filter; the caller installs it with
// TaskCtlProvider::changeFilterConf.

#include "data/taskctl.h"
#include "data_model/global_config.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace FilterSelection {

/// The tabs of the sheet, in their order.
enum class Tab { status, directory, tag, category, tracker, sort };

/// The five criteria with a list in the filter, in the order of the header marks.
inline constexpr Tab kCriteria[] = {Tab::status, Tab::directory, Tab::tag, Tab::category,
                                    Tab::tracker};

/// Distinct save paths of `tasks`, in order of first occurrence; an empty path counts.
QStringList distinctPaths(const QList<TaskPtr>& tasks);
/// Distinct tags, tasks in order and each task's tags in order; empty tags count.
QStringList distinctTags(const QList<TaskPtr>& tasks);
/// Distinct non-empty categories, in order of first occurrence.
QStringList distinctCategories(const QList<TaskPtr>& tasks);
/// Display names of the trackers of `tasks`: announce texts that parse as URLs, each once, named
/// by their host's alias or the host; repeated and empty names dropped.
QStringList trackerNames(const QList<TaskPtr>& tasks, const QList<TrackerAlias>& aliases);

/// The list of a criterion (status as the names of its FilterStatus members).
QStringList listOf(const Filter& filter, Tab tab);
/// Whether the criterion restricts the list: the header and summary marks.
bool isRestricted(const Filter& filter, Tab tab);

/// The status entry: appends or removes `status`.
Filter toggleStatus(const Filter& filter, FilterStatus status);
/// The status tab's "All Tasks": ticked empties the choice, unticked chooses all eight statuses.
Filter toggleAllStatuses(const Filter& filter);
/// An entry of the directory, tag, category or tracker tab (the reserved no-tag and no-category
/// members included): appends or removes `member`.
Filter toggleMember(const Filter& filter, Tab tab, const QString& member);
/// The all-entry of the directory, tag, category or tracker tab: ticked empties the list,
/// unticked fills it with `every` (the tab's offered members, no reserved one).
Filter toggleAll(const Filter& filter, Tab tab, const QStringList& every);

/// The sort entries, first to last: none (date added), then the keys.
inline constexpr int kSortEntries = 8;
std::optional<SortStatus> sortKeyAt(int entry);
/// The same key again turns the direction; another key starts descending (descSort false),
/// except progress, which starts with descSort true.
Filter chooseSort(const Filter& filter, std::optional<SortStatus> key);

/// Empty lists, date added, descSort false; every other field carried over.
Filter reset(const Filter& filter);

}  // namespace FilterSelection
