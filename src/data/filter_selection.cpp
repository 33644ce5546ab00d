/*
 * Turns a task list into the distinct entries a tab can offer, and a tap into a changed copy of
 * the filter. The tabs with text lists share one path: listOf reads the tab's list, the toggle
 * changes it, and withList stores it in the copy. Statuses take their own path because their list
 * holds enum values, and sorting because it has a key and a direction in place of a list. Nothing
 * is kept between calls, and the filter passed in stays as it was.
 */
#include "data/filter_selection.h"

#include <QSet>
#include <QUrl>

namespace FilterSelection {
namespace {

// What toggleAllStatuses stores, in this order. A status missing here would not be chosen by the
// all-entry.
constexpr FilterStatus kAllStatuses[] = {
    FilterStatus::paused,  FilterStatus::queued, FilterStatus::checking, FilterStatus::downloading,
    FilterStatus::seeding, FilterStatus::active, FilterStatus::inError,  FilterStatus::inFuZhong};

// Keeps values in order of first arrival: the set answers whether a value was seen, the list holds
// the order. Adding b, a, b gives b, a.
class Distinct {
 public:
  void add(const QString& value) {
    if (seen_.contains(value)) return;
    seen_.insert(value);
    out_.append(value);
  }
  // Moves the list out but leaves the set filled, so the object is used up afterwards: a value
  // added before would still be skipped.
  QStringList take() { return std::move(out_); }

 private:
  QSet<QString> seen_;
  QStringList out_;
};

template <typename List>
List toggled(List list, const typename List::value_type& member) {
  // Removes the first match or appends at the end, so unticking and ticking again changes the
  // order: {a, b} toggled with a gives {b}, and toggled once more {b, a}.
  const qsizetype at = list.indexOf(member);
  if (at >= 0) {
    list.removeAt(at);
  } else {
    list.append(member);
  }
  return list;
}

Filter withList(const Filter& filter, Tab tab, const QStringList& list) {
  switch (tab) {
    case Tab::directory:
      return filter.copyWith({.paths = list});
    case Tab::tag:
      return filter.copyWith({.tags = list});
    case Tab::category:
      return filter.copyWith({.categories = list});
    case Tab::tracker:
      return filter.copyWith({.trackers = list});
    // Neither tab has a text list to store, so the filter comes back unchanged.
    case Tab::status:
    case Tab::sort:
      break;
  }
  return filter;
}

}  // namespace

QStringList distinctPaths(const QList<TaskPtr>& tasks) {
  Distinct d;
  for (const TaskPtr& t : tasks) d.add(t->fileModel.savePath);
  return d.take();
}

QStringList distinctTags(const QList<TaskPtr>& tasks) {
  Distinct d;
  for (const TaskPtr& t : tasks) {
    for (const QString& tag : t->tags) d.add(tag);
  }
  return d.take();
}

QStringList distinctCategories(const QList<TaskPtr>& tasks) {
  Distinct d;
  for (const TaskPtr& t : tasks) {
    if (!t->category.isEmpty()) d.add(t->category);
  }
  return d.take();
}

QStringList trackerNames(const QList<TaskPtr>& tasks, const QList<TrackerAlias>& aliases) {
  QSet<QString> announces;
  Distinct names;
  for (const TaskPtr& t : tasks) {
    for (const TrackerModel& tracker : t->trackers) {
      // Tasks often share trackers, so an announce text is parsed only once. It is recorded before
      // the validity test, which spares a second parse of an invalid one as well. Different
      // announce texts on one host still give one name, through `names`.
      if (announces.contains(tracker.announce)) continue;
      announces.insert(tracker.announce);
      const QUrl url(tracker.announce, QUrl::TolerantMode);
      if (!url.isValid()) continue;
      const QString name = trackerAliasOf(aliases, url.host());
      if (!name.isEmpty()) names.add(name);
    }
  }
  return names.take();
}

QStringList listOf(const Filter& filter, Tab tab) {
  switch (tab) {
    case Tab::status: {
      QStringList names;
      for (FilterStatus s : filter.seletedStatus)
        names.append(QString::fromLatin1(filterStatusNames.name(s)));
      return names;
    }
    case Tab::directory:
      return filter.paths;
    case Tab::tag:
      return filter.tags;
    case Tab::category:
      return filter.categories;
    case Tab::tracker:
      return filter.trackers;
    case Tab::sort:
      break;
  }
  return {};
}

bool isRestricted(const Filter& filter, Tab tab) {
  // Asks the list itself, without building the status names. The sort tab has an empty list in
  // listOf and so never counts as restricted.
  if (tab == Tab::status) return !filter.seletedStatus.isEmpty();
  return !listOf(filter, tab).isEmpty();
}

Filter toggleStatus(const Filter& filter, FilterStatus status) {
  return filter.copyWith({.seletedStatus = toggled(filter.seletedStatus, status)});
}

Filter toggleAllStatuses(const Filter& filter) {
  // A partial choice counts as a choice: with three statuses ticked the first call empties the
  // list, and the next one fills in all of them.
  if (filter.seletedStatus.isEmpty()) {
    return filter.copyWith(
        {.seletedStatus = QList<FilterStatus>(std::begin(kAllStatuses), std::end(kAllStatuses))});
  }
  return filter.copyWith({.seletedStatus = QList<FilterStatus>{}});
}

Filter toggleMember(const Filter& filter, Tab tab, const QString& member) {
  return withList(filter, tab, toggled(listOf(filter, tab), member));
}

Filter toggleAll(const Filter& filter, Tab tab, const QStringList& every) {
  // As with the statuses, a partly ticked list is emptied first. An empty `every` leaves an empty
  // list empty.
  return withList(filter, tab, listOf(filter, tab).isEmpty() ? every : QStringList{});
}

std::optional<SortStatus> sortKeyAt(int entry) {
  static constexpr SortStatus keys[] = {
      SortStatus::title,      SortStatus::size,    SortStatus::uploaded, SortStatus::ratio,
      SortStatus::percentage, SortStatus::upspeed, SortStatus::dlSpeed};
  // Entry 0 is the one without a key, so entry 1 maps to keys[0] (title) and entry 7 to keys[6]
  // (dlSpeed). The bound keeps the index inside the array only while kSortEntries is one more than
  // the number of keys; change both together. Entries out of range give none, just like entry 0.
  if (entry <= 0 || entry >= kSortEntries) return std::nullopt;
  return keys[entry - 1];
}

Filter chooseSort(const Filter& filter, std::optional<SortStatus> key) {
  Filter next = filter;
  // Two empty keys compare equal, so choosing the entry without a key again also turns the
  // direction. From title, choosing percentage sets descSort to true, and choosing it again sets
  // it to false.
  if (next.sortStatus == key) {
    next.descSort = !next.descSort;
  } else {
    next.sortStatus = key;
    next.descSort = key == SortStatus::percentage;
  }
  return next;
}

Filter reset(const Filter& filter) {
  Filter next = filter.copyWith({.categories = QStringList{},
                                 .descSort = false,
                                 .paths = QStringList{},
                                 .seletedStatus = QList<FilterStatus>{},
                                 .tags = QStringList{},
                                 .trackers = QStringList{}});
  next.sortStatus = std::nullopt;
  return next;
}

}  // namespace FilterSelection
