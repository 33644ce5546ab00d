// The rules of the filter and sort sheet: offered entries, ticks and the filter every tap stores.
#include "data/filter_selection.h"
#include "data/taskctl_filterext.h"
#include "filter_selection_texts.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QtTest>

using namespace FilterSelection;

namespace {

// The hash doubles as title and uuid, so one short string names a task in every check. The fixed
// nasUUID "nas" ties the tasks to the server that the provider test sets up under the same uuid.
TaskPtr task(const QString& hash, const QString& path, const QStringList& tags,
             const QString& category, const QStringList& announces = {}) {
  auto t = std::make_shared<TaskModel>();
  t->hash = hash;
  t->title = hash;
  t->nasUUID = QStringLiteral("nas");
  t->uuid = hash;
  t->fileModel.savePath = path;
  t->tags = tags;
  t->category = category;
  for (const QString& a : announces) {
    TrackerModel tr;
    tr.announce = a;
    t->trackers.append(tr);
  }
  return t;
}

// The four tasks cover repeated and empty values: "/dl/a", "y" and "movies" each occur twice, t2
// has neither tags nor a category, t3 carries an empty tag besides "y", and t4 has an empty path.
QList<TaskPtr> sample() {
  return {task("t1", "/dl/a", {"x", "y"}, "movies"), task("t2", "/dl/b", {}, ""),
          task("t3", "/dl/a", {"y", ""}, "tv"), task("t4", "", {"z"}, "movies")};
}

QStringList hashes(const QList<TaskPtr>& tasks) {
  QStringList out;
  for (const TaskPtr& t : tasks) out.append(t->hash);
  return out;
}

}  // namespace

class TestFilterSelection : public QObject {
  Q_OBJECT

 private slots:
  void entriesAreDistinctInOrderOfFirstOccurrence() {
    // The empty path of t4 is an entry of its own and keeps its place at the end.
    QCOMPARE(distinctPaths(sample()), (QStringList{"/dl/a", "/dl/b", ""}));
    // The empty string comes from t3, whose tag list really holds it. The missing tags of t2 add
    // no entry.
    QCOMPARE(distinctTags(sample()), (QStringList{"x", "y", "", "z"}));
    // Unlike an empty path or tag, the empty category of t2 is left out, so ticking all categories
    // cannot match a task without one.
    QCOMPARE(distinctCategories(sample()), (QStringList{"movies", "tv"}));
    QCOMPARE(distinctPaths({}), QStringList{});
  }

  void trackersAreNamedByAliasOrHost() {
    // The third alias differs from the first only in letter case. Its name must not appear in the
    // result, so it may not displace the first one.
    const QList<TrackerAlias> aliases{
        {"tracker.a.org", "A"}, {"b.example.net", "A"}, {"Tracker.A.org", "never"}};
    const QList<TaskPtr> tasks{
        task("t1", "", {}, "", {kAnnounceA, kNoHost, kAnnounceA}),
        task("t2", "", {}, "", {kAnnounceB, kAnnounceA2, kBroken, kAnnounceC})};
    // Two hosts with the same alias give one entry; hosts compare in lower case; an address
    // without a host or that does not parse gives none.
    QCOMPARE(trackerNames(tasks, aliases), (QStringList{"A", "c.example.com"}));
    // Without aliases the hosts themselves are the names, so the two that shared "A" come apart
    // and three entries are expected instead of two.
    QCOMPARE(trackerNames(tasks, {}),
             (QStringList{"tracker.a.org", "b.example.net", "c.example.com"}));
  }

  void statusAllEntry() {
    // An empty status list stands for "all". Toggling the entry from a single chosen status
    // therefore clears the list instead of filling it.
    Filter f;
    f.seletedStatus = {FilterStatus::seeding};
    QVERIFY(toggleAllStatuses(f).seletedStatus.isEmpty());
    // Unticking "All Tasks" chooses all eight, in index order, even with no task at all.
    const Filter all = toggleAllStatuses(Filter{});
    QCOMPARE(
        all.seletedStatus,
        (QList<FilterStatus>{FilterStatus::paused, FilterStatus::queued, FilterStatus::checking,
                             FilterStatus::downloading, FilterStatus::seeding, FilterStatus::active,
                             FilterStatus::inError, FilterStatus::inFuZhong}));
    QCOMPARE(listOf(all, Tab::status).size(), 8);
    // Removing one status from the full list leaves the other seven listed.
    QCOMPARE(toggleStatus(all, FilterStatus::paused).seletedStatus.size(), 7);
    // From the empty list, a tap on one status stores just that one, not the seven others,
    // although empty means that all are shown.
    QCOMPARE(toggleStatus(Filter{}, FilterStatus::inError).seletedStatus,
             QList<FilterStatus>{FilterStatus::inError});
  }

  void membersAppendAtTheEndAndLeaveByFirstOccurrence() {
    Filter f;
    f = toggleMember(f, Tab::tag, "y");
    f = toggleMember(f, Tab::tag, "x");
    QCOMPARE(f.tags, (QStringList{"y", "x"}));
    // A list may hold a duplicate. One tap takes out the first "y" only, so {"y", "x", "y"}
    // becomes {"x", "y"} and the tag is still chosen.
    f.tags = {"y", "x", "y"};
    QCOMPARE(toggleMember(f, Tab::tag, "y").tags, (QStringList{"x", "y"}));
    // A list with one empty string is not an empty list: the first chooses the entry for tasks
    // without a path, the second chooses nothing in particular.
    QCOMPARE(toggleMember(Filter{}, Tab::directory, "").paths, QStringList{""});
    QCOMPARE(toggleMember(Filter{}, Tab::tracker, "A").trackers, QStringList{"A"});
    QCOMPARE(toggleMember(Filter{}, Tab::category, FilterExt::noCategory).categories,
             QStringList{FilterExt::noCategory});
  }

  void allEntriesOfTheListTabs_data() {
    // The tab travels as an int and is cast back in the test, so the column needs no metatype for
    // Tab.
    QTest::addColumn<int>("tab");
    QTest::newRow("directory") << int(Tab::directory);
    QTest::newRow("tag") << int(Tab::tag);
    QTest::newRow("category") << int(Tab::category);
    QTest::newRow("tracker") << int(Tab::tracker);
  }
  void allEntriesOfTheListTabs() {
    QFETCH(int, tab);
    const Tab t = Tab(tab);
    // With nothing offered, unticking stores an empty list: the entry stays ticked.
    QVERIFY(!isRestricted(toggleAll(Filter{}, t, {}), t));
    // The first toggle starts from an empty list and stores both offered names. The second finds
    // all of them chosen and goes back to the empty, unrestricted list.
    const Filter every = toggleAll(Filter{}, t, {"p", "q"});
    QCOMPARE(listOf(every, t), (QStringList{"p", "q"}));
    QVERIFY(!isRestricted(toggleAll(every, t, {"p", "q"}), t));
    // The other lists stay shared and untouched.
    for (Tab other : kCriteria) {
      if (other != t) QVERIFY(!isRestricted(every, other));
    }
  }

  void noTagAloneUnticksAllAndEveryTagHidesTheUntagged() {
    // The provider holds pointers to both stores, so they are declared before it and destroyed
    // after it.
    MemoryPreferences prefs;
    MemoryCredentialStore store;
    TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
    NasModel nas;
    nas.uuid = QStringLiteral("nas");
    ctl.nasList = {nas};
    // The key here, the uuid of the server and the nasUUID of the sample tasks have to agree for
    // the tasks to belong to that server.
    ctl.tasksByNas.insert("nas", sample());
    ctl.buildTaskList();

    const Filter noTag = toggleMember(ctl.globalConfig.filter, Tab::tag, FilterExt::noTag);
    QCOMPARE(noTag.tags, QStringList{FilterExt::noTag});
    QVERIFY(isRestricted(noTag, Tab::tag));
    ctl.changeFilterConf(noTag);
    // The list is rebuilt explicitly before shownTasks is read, so the check does not depend on
    // when a filter change takes effect.
    ctl.buildTaskList();
    // t3 holds an empty tag but still counts as tagged, which leaves t2 alone.
    QCOMPARE(hashes(ctl.shownTasks), QStringList{"t2"});

    // The tags are taken from allTasks because shownTasks is narrowed to t2 at this point. With t2
    // alone no tag would be offered, and toggleAll would store an empty, unrestricted list.
    const Filter everyTag = toggleAll(Filter{}, Tab::tag, distinctTags(ctl.allTasks));
    QVERIFY(!everyTag.tags.contains(FilterExt::noTag));
    ctl.changeFilterConf(everyTag);
    ctl.buildTaskList();
    QVERIFY(!hashes(ctl.shownTasks).contains("t2"));
    // t1, t3 and t4 remain, since each has at least one of the listed tags.
    QCOMPARE(ctl.shownTasks.size(), 3);

    // Starting from a fresh Filter drops the tag choice, so t2 is now hidden by its missing
    // category alone.
    const Filter everyCategory =
        toggleAll(Filter{}, Tab::category, distinctCategories(ctl.allTasks));
    ctl.changeFilterConf(everyCategory);
    ctl.buildTaskList();
    QVERIFY(!hashes(ctl.shownTasks).contains("t2"));
  }

  void sortChoices_data() {
    QTest::addColumn<int>("fromEntry");
    QTest::addColumn<bool>("fromDesc");
    QTest::addColumn<int>("tapped");
    QTest::addColumn<int>("key");  // -1: date added
    QTest::addColumn<bool>("desc");
    const int percentage = int(SortStatus::percentage);
    // A newly chosen key sets its own first direction: progress starts descending, while the
    // title, date added and download rate rows below start ascending. The direction in use before
    // is not carried over.
    QTest::newRow("progress from title") << 1 << false << 5 << percentage << true;
    // Tapping the key in use flips the direction, here from descending to ascending.
    QTest::newRow("progress again") << 5 << true << 5 << percentage << false;
    QTest::newRow("date added again") << 0 << false << 0 << -1 << true;
    QTest::newRow("date added again, back") << 0 << true << 0 << -1 << false;
    QTest::newRow("title after progress") << 5 << true << 1 << int(SortStatus::title) << false;
    QTest::newRow("date added after size") << 2 << true << 0 << -1 << false;
    QTest::newRow("rate download") << 0 << false << 7 << int(SortStatus::dlSpeed) << false;
  }
  void sortChoices() {
    QFETCH(int, fromEntry);
    QFETCH(bool, fromDesc);
    QFETCH(int, tapped);
    QFETCH(int, key);
    QFETCH(bool, desc);
    Filter f;
    f.sortStatus = sortKeyAt(fromEntry);
    f.descSort = fromDesc;
    f.tags = {"kept"};
    const Filter next = chooseSort(f, sortKeyAt(tapped));
    // A negative key means that no sort key is stored. It is turned into an empty optional and not
    // cast to SortStatus.
    QCOMPARE(next.sortStatus,
             key < 0 ? std::optional<SortStatus>() : std::optional<SortStatus>(SortStatus(key)));
    QCOMPARE(next.descSort, desc);
    QCOMPARE(next.tags, QStringList{"kept"});
    // A sort choice is no restriction: it adds no header mark.
    for (Tab t : kCriteria) QCOMPARE(isRestricted(next, t), t == Tab::tag);
  }

  void sortEntriesInTheirOrder() {
    // The rows of sortChoices address the entries by these positions, so a change of order here
    // changes what those rows test.
    QCOMPARE(sortKeyAt(0), std::nullopt);
    QCOMPARE(sortKeyAt(1), SortStatus::title);
    QCOMPARE(sortKeyAt(2), SortStatus::size);
    QCOMPARE(sortKeyAt(3), SortStatus::uploaded);
    QCOMPARE(sortKeyAt(4), SortStatus::ratio);
    QCOMPARE(sortKeyAt(5), SortStatus::percentage);
    QCOMPARE(sortKeyAt(6), SortStatus::upspeed);
    QCOMPARE(sortKeyAt(7), SortStatus::dlSpeed);
  }

  void resetKeepsTheDisplayFlagsAndTheOldCriteria() {
    // The fields that must survive get values too, so a reset that simply returned a new Filter
    // would be caught.
    Filter f;
    f.allow = Allow{true, true, false};
    f.status = FilterStatus::queued;
    f.path = "/old";
    f.tag = "t";
    f.category = "c";
    f.tracker = "tr";
    f.showTopFilterBtn = false;
    f.useNavFilterBtn = false;
    f.sortStatus = SortStatus::ratio;
    f.descSort = true;
    f.seletedStatus = {FilterStatus::paused};
    f.paths = {"/a"};
    f.tags = {"x"};
    f.categories = {"c"};
    f.trackers = {"A"};
    // Expected is a copy of the input with seven fields cleared: the sort key, the direction and
    // the five lists. Everything else, the single-value criteria included, has to come through
    // unchanged.
    Filter expected = f;
    expected.sortStatus.reset();
    expected.descSort = false;
    expected.seletedStatus.clear();
    expected.paths.clear();
    expected.tags.clear();
    expected.categories.clear();
    expected.trackers.clear();
    QCOMPARE(reset(f), expected);
  }
};

QTEST_GUILESS_MAIN(TestFilterSelection)
#include "tst_filter_selection.moc"
