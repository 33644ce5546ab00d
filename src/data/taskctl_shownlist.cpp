// The shown task list: merge, status buckets, filters, title, sort and movie matches; the search
// and the edit-mode selection.
#include "data/task_places.h"
#include "data/taskctl.h"
#include "data/taskctl_filterext.h"
#include "data/taskctl_saveconf.h"
#include "data/taskctl_worker.h"
#include "data_model/selection_key.h"
#include "generated/l10n.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

QString shownListTitle(bool filtered) {
  return filtered ? S::current().filteredTasks() : S::current().alltasks();
}

enum Bucket { paused, queued, checking, downloading, seeding, noBucket };

/// The one of the first five buckets a status belongs to: where the card's status word puts it.
/// A task that moves data, or waits to, counts as downloading or seeding by its phase;
/// allocating space shows as verifying and counts there. Errors, missing files, moving and
/// unknown states have no bucket.
Bucket bucketOf(TorrentStatus status) {
  switch (status) {
    case TorrentStatus::downloading:
    case TorrentStatus::metaDL:
    case TorrentStatus::forcedDL:
    case TorrentStatus::stalledDL:
      return downloading;
    case TorrentStatus::uploading:
    case TorrentStatus::stalledUP:
    case TorrentStatus::forcedUP:
      return seeding;
    case TorrentStatus::allocating:
      return checking;
    default:
      break;
  }
  const std::string_view name = torrentStatusNames.name(status);
  if (name.starts_with("pause")) return paused;
  if (name.starts_with("queue")) return queued;
  if (name.starts_with("checking")) return checking;
  return noBucket;
}

const std::array<Bucket, 22>& bucketOfStatus() {
  static const std::array<Bucket, 22> table = [] {
    std::array<Bucket, 22> t{};
    for (int i = 0; i < torrentStatusNames.count(); ++i)
      t[std::size_t(i)] = bucketOf(TorrentStatus(i));
    return t;
  }();
  return table;
}

/// A task's identity across servers, pointing into the task (which outlives the rebuild).
struct TaskIdentity {
  const QString* nasUuid;
  const TaskId* uuid;
  bool operator==(const TaskIdentity& o) const {
    return *nasUuid == *o.nasUuid && *uuid == *o.uuid;
  }
};

size_t qHash(const TaskIdentity& k, size_t seed = 0) {
  return std::holds_alternative<qint64>(*k.uuid) ? ::qHash(std::get<qint64>(*k.uuid), seed)
                                                 : ::qHash(std::get<QString>(*k.uuid), seed);
}

TaskIdentity identityOf(const TaskModel& t) {
  return {&t.nasUUID, &t.uuid};
}

/// Results per shared value: tasks of one reply share their folder, category, tag and tracker
/// texts and lists, so most look-ups hit on the data pointer alone. Keys stay valid while the
/// tasks live, which covers the rebuild.
class Memo {
 public:
  template <typename Compute>
  bool operator()(const void* key, Compute compute) {
    auto it = results_.constFind(key);
    if (it == results_.cend()) it = results_.insert(key, compute());
    return *it;
  }

 private:
  QHash<const void*, bool> results_;
};

class ListFilter {
 public:
  ListFilter(const Filter& f, const QList<TrackerAlias>& aliases)
      : tags_(f.tags.cbegin(), f.tags.cend()),
        categories_(f.categories.cbegin(), f.categories.cend()),
        paths_(f.paths.cbegin(), f.paths.cend()),
        trackers_(f.trackers.cbegin(), f.trackers.cend()),
        untagged_(tags_.contains(FilterExt::noTag)),
        uncategorised_(categories_.contains(FilterExt::noCategory)),
        aliases_(aliases) {}

  bool active() const {
    return !tags_.isEmpty() || !categories_.isEmpty() || !paths_.isEmpty() || !trackers_.isEmpty();
  }

  bool keeps(const TaskModel& t) {
    if (!tags_.isEmpty() && !tagMemo_(t.tags.constData(), [&] { return tagsPass(t.tags); })) {
      return false;
    }
    if (!categories_.isEmpty() &&
        !categoryMemo_(t.category.constData(), [&] { return categoryPasses(t.category); })) {
      return false;
    }
    if (!paths_.isEmpty() && !pathMemo_(t.fileModel.savePath.constData(),
                                        [&] { return paths_.contains(t.fileModel.savePath); })) {
      return false;
    }
    if (!trackers_.isEmpty()) {
      return trackerListMemo_(t.trackers.constData(), [&] { return trackersPass(t.trackers); });
    }
    return true;
  }

 private:
  bool tagsPass(const QStringList& tags) const {
    if (untagged_ && tags.isEmpty()) return true;
    return std::any_of(tags.cbegin(), tags.cend(),
                       [&](const QString& tag) { return tags_.contains(tag); });
  }
  bool categoryPasses(const QString& category) const {
    return (uncategorised_ && category.isEmpty()) || categories_.contains(category);
  }
  bool trackersPass(const QList<TrackerModel>& trackers) {
    return std::any_of(trackers.cbegin(), trackers.cend(), [&](const TrackerModel& tr) {
      return announceMemo_(tr.announce.constData(), [&] { return announcePasses(tr.announce); });
    });
  }
  /// Whether the announce text parses and its display name is one of the filter's.
  bool announcePasses(const QString& announce) {
    const auto it = names_.constFind(announce);
    if (it != names_.cend()) return *it;
    const QUrl url(announce, QUrl::TolerantMode);
    const bool pass = url.isValid() && trackers_.contains(trackerAliasOf(aliases_, url.host()));
    names_.insert(announce, pass);
    return pass;
  }

  QSet<QString> tags_, categories_, paths_, trackers_;
  bool untagged_, uncategorised_;
  const QList<TrackerAlias>& aliases_;
  QHash<QString, bool> names_;
  Memo tagMemo_, categoryMemo_, pathMemo_, trackerListMemo_, announceMemo_;
};

double finiteKey(double v) {
  return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
}

/// Where a task stands among tasks of equal sort keys: by its server's place in the server list,
/// then by its key within that server. Neither changes between polls, so a reload never moves a
/// card whose keys did not change, whatever order the server sent its list in.
class TieOrder {
 public:
  explicit TieOrder(const QList<NasModel>& servers) {
    places_.reserve(servers.size());
    for (qsizetype i = 0; i < servers.size(); ++i) places_.insert(servers[i].uuid, int(i));
  }
  struct Place {
    int server;
    QStringView task;
  };
  Place of(const TaskModel& t) const { return {places_.value(t.nasUUID, -1), selectionKey(t)}; }
  static int compare(const Place& a, const Place& b) {
    if (a.server != b.server) return a.server < b.server ? -1 : 1;
    return a.task.compare(b.task);
  }

 private:
  QHash<QString, int> places_;
};

/// Sorts by the key, equal keys in their tie order: small (key, place, position) records are
/// sorted and the list is put together once.
template <typename Key>
void sortByKey(QList<TaskPtr>& list, const TieOrder& ties, Key key) {
  using K = decltype(key(*list.first()));
  struct Keyed {
    K key;
    TieOrder::Place place;
    qsizetype position;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(std::size_t(list.size()));
  for (qsizetype i = 0; i < list.size(); ++i)
    keyed.push_back({key(*list[i]), ties.of(*list[i]), i});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key < b.key) return true;
    if (b.key < a.key) return false;
    const int tie = TieOrder::compare(a.place, b.place);
    return tie != 0 ? tie < 0 : a.position < b.position;
  });
  QList<TaskPtr> sorted;
  sorted.reserve(list.size());
  for (const Keyed& k : keyed) sorted.append(std::move(list[k.position]));
  list = std::move(sorted);
}

void sortShown(QList<TaskPtr>& list, const TieOrder& ties, std::optional<SortStatus> by) {
  if (list.isEmpty()) return;
  const auto sort = [&](auto key) { sortByKey(list, ties, key); };
  if (!by) return sort([](const TaskModel& t) { return t.dateModel.add; });
  switch (*by) {
    case SortStatus::title:
      // QStringView orders by UTF-16 code units.
      return sort([](const TaskModel& t) { return QStringView(t.title); });
    case SortStatus::size:
      return sort([](const TaskModel& t) { return t.sizeModel.total; });
    case SortStatus::uploaded:
      return sort([](const TaskModel& t) { return t.sizeModel.uploaded; });
    case SortStatus::ratio:
      return sort([](const TaskModel& t) { return finiteKey(t.ratioModel.current); });
    case SortStatus::upspeed:
      return sort([](const TaskModel& t) { return t.speedModel.up; });
    case SortStatus::dlSpeed:
      return sort([](const TaskModel& t) { return t.speedModel.dl; });
    case SortStatus::percentage:
      return sort([](const TaskModel& t) { return finiteKey(t.sizeModel.progress); });
  }
}

/// Whether two records of a task sort alike under `by`.
bool sortsAlike(const TaskModel& a, const TaskModel& b, std::optional<SortStatus> by) {
  if (!by) return a.dateModel.add == b.dateModel.add;
  switch (*by) {
    case SortStatus::title:
      return a.title == b.title;
    case SortStatus::size:
      return a.sizeModel.total == b.sizeModel.total;
    case SortStatus::uploaded:
      return a.sizeModel.uploaded == b.sizeModel.uploaded;
    case SortStatus::ratio:
      return finiteKey(a.ratioModel.current) == finiteKey(b.ratioModel.current);
    case SortStatus::upspeed:
      return a.speedModel.up == b.speedModel.up;
    case SortStatus::dlSpeed:
      return a.speedModel.dl == b.speedModel.dl;
    case SortStatus::percentage:
      return finiteKey(a.sizeModel.progress) == finiteKey(b.sizeModel.progress);
  }
  return false;
}

/// Whether the rebuild would place and count two records of a task alike: the same buckets,
/// the same verdict of every filter, the same sort key and the same movie match.
bool rebuildsAlike(const TaskModel& a, const TaskModel& b, const Filter& filter) {
  const auto& bucketOf = bucketOfStatus();
  const auto active = [](const TaskModel& t) {
    return t.speedModel.dl != 0 || t.speedModel.up != 0;
  };
  return bucketOf[std::size_t(a.status)] == bucketOf[std::size_t(b.status)] &&
         active(a) == active(b) && a.msgModel.err.isEmpty() == b.msgModel.err.isEmpty() &&
         a.isFuZhong == b.isFuZhong && a.title == b.title &&
         a.fileModel.savePath == b.fileModel.savePath && a.category == b.category &&
         a.tags == b.tags && (filter.trackers.isEmpty() || a.trackers == b.trackers) &&
         sortsAlike(a, b, filter.sortStatus);
}

}  // namespace

bool TaskCtlProvider::replaceTasksInPlace(const QList<std::pair<TaskPtr, TaskPtr>>& replaced) {
  const Filter& filter = globalConfig.filter;
  for (const auto& [before, now] : replaced) {
    if (!rebuildsAlike(*before, *now, filter)) return false;
  }
  if (!taskPlaces) {
    taskPlaces = std::make_shared<TaskPlaces>(std::vector<QList<TaskPtr>*>{
        &allTasks, &shownTasks, &pausedTasks, &queuedTasks, &checkingTasks, &downloadingTasks,
        &seedingTasks, &activeTasks, &errorTasks, &crossSeedTasks});
  }
  QList<TaskPtr> shown;
  shown.reserve(replaced.size());
  for (const auto& [before, now] : replaced) {
    // A task of a server that is not merged (disabled) stands nowhere.
    if (taskPlaces->replace(before, now)) shown.append(now);
  }
  if (shown.isEmpty()) return true;
  emit shownTasksReplaced(shown);
  notifyListeners();
  return true;
}

void TaskCtlProvider::buildTaskList() {
  taskPlaces.reset();
  ++shownRevision;
  // Merge.
  allTasks.clear();
  for (const NasModel& nas : std::as_const(nasList)) {
    if (!nas.enabled) continue;
    const auto it = tasksByNas.constFind(nas.uuid);
    if (it != tasksByNas.cend()) allTasks.append(*it);
  }

  // Buckets.
  std::array<QList<TaskPtr>*, 5> firstFive{&pausedTasks, &queuedTasks, &checkingTasks,
                                           &downloadingTasks, &seedingTasks};
  for (QList<TaskPtr>* b : firstFive) b->clear();
  activeTasks.clear();
  errorTasks.clear();
  crossSeedTasks.clear();
  const auto& bucketOf = bucketOfStatus();
  for (const TaskPtr& t : std::as_const(allTasks)) {
    const Bucket b = bucketOf[std::size_t(t->status)];
    if (b != noBucket) firstFive[b]->append(t);
    if (t->speedModel.dl != 0 || t->speedModel.up != 0) activeTasks.append(t);
    if (!t->msgModel.err.isEmpty()) errorTasks.append(t);
    if (t->isFuZhong) crossSeedTasks.append(t);
  }

  // Status filter.
  const Filter& filter = globalConfig.filter;
  QList<TaskPtr> shown;
  if (filter.seletedStatus.isEmpty()) {
    shown = allTasks;
  } else {
    const auto chosen = [&](FilterStatus s) { return filter.seletedStatus.contains(s); };
    constexpr std::array<FilterStatus, 5> wholeBuckets{
        FilterStatus::paused, FilterStatus::queued, FilterStatus::checking,
        FilterStatus::downloading, FilterStatus::seeding};
    for (std::size_t i = 0; i < wholeBuckets.size(); ++i) {
      if (chosen(wholeBuckets[i])) shown.append(*firstFive[i]);
    }
    const std::array<std::pair<FilterStatus, const QList<TaskPtr>*>, 3> extraBuckets{
        {{FilterStatus::active, &activeTasks},
         {FilterStatus::inError, &errorTasks},
         {FilterStatus::inFuZhong, &crossSeedTasks}}};
    QSet<TaskIdentity> present;
    bool indexed = false;
    for (const auto& [status, bucket] : extraBuckets) {
      if (!chosen(status)) continue;
      if (!indexed) {
        present.reserve(shown.size() + bucket->size());
        for (const TaskPtr& t : std::as_const(shown)) present.insert(identityOf(*t));
        indexed = true;
      }
      for (const TaskPtr& t : *bucket) {
        const TaskIdentity id = identityOf(*t);
        if (present.contains(id)) continue;
        present.insert(id);
        shown.append(t);
      }
    }
  }

  // Tag, category, save-path and tracker filters.
  ListFilter keep(filter, trackerAliases);
  if (keep.active()) shown.removeIf([&](const TaskPtr& t) { return !keep.keeps(*t); });

  sortShown(shown, TieOrder(nasList), filter.sortStatus);
  if (!filter.descSort) std::reverse(shown.begin(), shown.end());

  // Movie matches, by task title; a match that reads as before keeps its object, so the cards
  // showing it are not told of a change.
  QHash<QString, std::shared_ptr<const TMDBTask>> matches;
  matches.reserve(tmdbList.size());
  for (const TMDBTask& m : std::as_const(tmdbList)) {
    std::shared_ptr<const TMDBTask> kept = movieMatches.value(m.name);
    matches.insert(m.name,
                   kept && *kept == m ? std::move(kept) : std::make_shared<const TMDBTask>(m));
  }
  movieMatches = std::move(matches);

  shownTasks = std::move(shown);
  shownFilter = filter;
  listBuilt = true;
  remakeListTitle();
  notifyListeners();
}

void TaskCtlProvider::remakeListTitle() {
  if (!listBuilt) return;
  listTitle = shownListTitle(shownTasks.size() < allTasks.size()) + QStringLiteral(" (") +
              QString::number(shownTasks.size()) + u')';
}

std::shared_ptr<const TMDBTask> TaskCtlProvider::movieMatchOf(const TaskModel& task) const {
  if (movieMatches.isEmpty()) return nullptr;
  return movieMatches.value(task.title);
}

void TaskCtlProvider::searchTasks(const QString& text) {
  searchKeyword = text.toLower();
  ++shownRevision;
  searchResults.clear();
  for (const TaskPtr& t : std::as_const(allTasks)) {
    const auto match = movieMatchOf(*t);
    if (t->title.toLower().contains(searchKeyword) ||
        t->fileModel.savePath.toLower().contains(searchKeyword) ||
        (match && match->title.toLower().contains(searchKeyword))) {
      searchResults.append(t);
    }
  }
  notifyListeners();
}

void TaskCtlProvider::setEditMode() {
  editMode = !editMode;
  selection.clear();
  searchResults.clear();
  searchKeyword.clear();
  ++shownRevision;
  if (!editMode) {
    // The lists dropped meanwhile are lost, qBittorrent increments included: reload them whole.
    const QSet<QString> dropped = std::exchange(listsDroppedInEditMode, {});
    if (reloadTaskListHook) {
      for (const NasModel& nas : std::as_const(nasList)) {
        if (dropped.contains(nas.uuid)) reloadTaskListHook(nas.uuid, true);
      }
    }
  }
  notifyListeners();
}

void TaskCtlProvider::editModeSelect(const QList<SelectedTask>& tasks, bool all) {
  if (all) {
    qsizetype count = 0;
    for (const auto& [uuid, hashes] : selection) count += hashes.size();
    if (count == shownTasks.size()) {
      selection.clear();
    } else {
      // Servers in list order, so that batch actions visit them in that order.
      QStringList uuids;
      for (const NasModel& nas : std::as_const(nasList)) {
        if (tasksByNas.contains(nas.uuid) && !uuids.contains(nas.uuid)) uuids.append(nas.uuid);
      }
      for (auto it = tasksByNas.keyBegin(); it != tasksByNas.keyEnd(); ++it) {
        if (!uuids.contains(*it)) uuids.append(*it);
      }
      for (const QString& uuid : uuids) {
        QStringList hashes;
        const QList<TaskPtr>& list = *tasksByNas.constFind(uuid);
        hashes.reserve(list.size());
        for (const TaskPtr& t : list) hashes.append(selectionKey(*t));
        selection.insert(uuid, hashes);
      }
    }
  } else {
    const bool allSelected = std::all_of(tasks.cbegin(), tasks.cend(), [&](const SelectedTask& s) {
      const QStringList* hashes = selection.find(s.nasUuid);
      return hashes && hashes->contains(s.hash);
    });
    for (const SelectedTask& s : tasks) {
      if (allSelected) {
        if (QStringList* hashes = selection.find(s.nasUuid)) hashes->removeAll(s.hash);
      } else {
        QStringList& hashes = selection[s.nasUuid];
        if (!hashes.contains(s.hash)) hashes.append(s.hash);
      }
    }
  }
  notifyListeners();
}

void TaskCtlProvider::changeFilterConf(const Filter& filter) {
  globalConfig.filter = filter;
  notifyListeners();
  SaveConf::configSave(*this);
}

void TaskCtlProvider::setTrackersInView(bool inView) {
  if (globalConfig.trackersInView == inView) return;
  globalConfig.trackersInView = inView;
  // Not a stored setting: the workers are told, nothing is written.
  Worker::sendGlobalConf(*this);
  if (!inView || !reloadTaskListHook) return;
  // Transmission lists carry trackers only when asked: its servers are asked for a whole list
  // with them now, so that the tab fills at once.
  for (const NasModel& nas : std::as_const(nasList)) {
    if (nas.enabled && nas.type == NasType::tr) reloadTaskListHook(nas.uuid, true);
  }
}
