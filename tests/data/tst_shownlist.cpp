// The shown task list: merge, status buckets, filters, title, sort, movie matches, search and
// the edit-mode selection.
#include "data/taskctl.h"
#include "data/taskctl_filterext.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QSignalSpy>
#include <QTest>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// The rows name their fields with designated initializers, which must follow the order of
// declaration here; moving a field breaks the rows that use it. Fields left out keep these
// defaults, so a test spells out only what it depends on.
struct Spec {
  QString title;
  TorrentStatus status = TorrentStatus::downloading;
  qint64 dl = 0, up = 0;
  QString err;
  bool fuZhong = false;
  QStringList tags;
  QString category;
  QString path = QStringLiteral("/d");
  QStringList announces;
  qint64 size = 0, uploaded = 0, added = 0;
  double ratio = 0, progress = 0;
  /// The title when empty.
  QString hash;
};

// Builds the record a server would have sent, without a network.
TaskPtr task(const QString& nas, const Spec& s) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  // With no hash given the title stands in for it, and uuid follows the hash. Tests can therefore
  // name a task by its title in a selection, but two specs with the same title on one server need
  // hashes of their own.
  t->hash = s.hash.isEmpty() ? s.title : s.hash;
  t->uuid = t->hash;
  t->title = s.title;
  t->status = s.status;
  // Upload comes first here, the reverse of the order in which Spec declares the two speeds.
  t->speedModel = {s.up, s.dl};
  t->msgModel.err = s.err;
  t->isFuZhong = s.fuZhong;
  t->tags = s.tags;
  t->category = s.category;
  t->fileModel.savePath = s.path;
  for (const QString& a : s.announces) t->trackers.append(TrackerModel{.announce = a});
  t->sizeModel.total = s.size;
  t->sizeModel.uploaded = s.uploaded;
  t->sizeModel.progress = s.progress;
  t->ratioModel.current = s.ratio;
  t->dateModel.add = s.added;
  return t;
}

// One controller with its in-memory stores. The stores are declared first because ctl points to
// them and must be destroyed before them.
struct Setup {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};

  // Adds a server and its tasks straight into the controller's state. The order of the calls is
  // the order of the servers in the merged list. Nothing is derived yet: the test has to call
  // buildTaskList() before it reads a bucket or the shown list.
  void server(const QString& uuid, const QList<Spec>& specs, bool enabled = true) {
    NasModel nas;
    nas.uuid = uuid;
    nas.enabled = enabled;
    ctl.nasList.append(nas);
    // The [] operator creates the entry, so a server with no specs still has an empty list.
    QList<TaskPtr>& list = ctl.tasksByNas[uuid];
    for (const Spec& s : specs) list.append(task(uuid, s));
  }
  static QStringList titles(const QList<TaskPtr>& list) {
    QStringList out;
    for (const TaskPtr& t : list) out << t->title;
    return out;
  }
  QStringList shown() { return titles(ctl.shownTasks); }
};

/// A mixed set: one task per kind of bucket and a few in none.
QList<Spec> mixed() {
  // The dates added run from 1 to 8 in list order, so sorting with the oldest first gives this
  // order back and the default sort gives its reverse. Speeds, errors and the fuZhong flag are
  // spread over different statuses, which shows that those buckets do not depend on the status.
  return {
      {.title = "pausedUp", .status = TorrentStatus::pausedUP, .added = 1},
      {.title = "pausedDl", .status = TorrentStatus::pausedDL, .dl = 5, .added = 2},
      {.title = "verify", .status = TorrentStatus::queuedVerify, .added = 3},
      {.title = "resume", .status = TorrentStatus::checkingResumeData, .added = 4},
      {.title = "down", .status = TorrentStatus::downloading, .err = "bad", .added = 5},
      {.title = "stalledUp",
       .status = TorrentStatus::stalledUP,
       .up = 1,
       .fuZhong = true,
       .added = 6},
      {.title = "uploading", .status = TorrentStatus::uploading, .up = 3, .added = 7},
      {.title = "forced",
       .status = TorrentStatus::forcedUP,
       .err = "x",
       .fuZhong = true,
       .added = 8},
  };
}

}  // namespace

// Each test fills a fresh Setup, changes the filter, the aliases or the movie list directly where
// it needs to, and then calls buildTaskList(), which derives the merged list, the buckets, the
// title and shownTasks from that state.
class TestShownList : public QObject {
  Q_OBJECT
 private slots:
  void bucketsAndMerge() {
    Setup s;
    s.server("a", mixed());
    // The disabled server's task must be missing from the merged list: 8 tasks from "a" and 1 from
    // "b" make the 9 in the title.
    s.server("off", {{.title = "hidden"}}, false);
    s.server("b", {{.title = "other", .added = 0}});
    s.ctl.buildTaskList();
    QCOMPARE(Setup::titles(s.ctl.allTasks),
             (QStringList{"pausedUp", "pausedDl", "verify", "resume", "down", "stalledUp",
                          "uploading", "forced", "other"}));
    QCOMPARE(Setup::titles(s.ctl.pausedTasks), (QStringList{"pausedUp", "pausedDl"}));
    QCOMPARE(Setup::titles(s.ctl.queuedTasks), QStringList{"verify"});
    QCOMPARE(Setup::titles(s.ctl.checkingTasks), QStringList{"resume"});
    // "down" is found here by its status and again among the errors by its message: a task may sit
    // in several buckets.
    QCOMPARE(Setup::titles(s.ctl.downloadingTasks), (QStringList{"down", "other"}));
    // Every state of the upload phase seeds, forced or not, moving data or waiting to.
    QCOMPARE(Setup::titles(s.ctl.seedingTasks), (QStringList{"stalledUp", "uploading", "forced"}));
    // Activity goes by speed and not by status: pausedDl downloads at 5, stalledUp uploads at 1
    // and uploading at 3. "down" and "forced" have no speed, so they are left out.
    QCOMPARE(Setup::titles(s.ctl.activeTasks), (QStringList{"pausedDl", "stalledUp", "uploading"}));
    QCOMPARE(Setup::titles(s.ctl.errorTasks), (QStringList{"down", "forced"}));
    QCOMPARE(Setup::titles(s.ctl.crossSeedTasks), (QStringList{"stalledUp", "forced"}));
    QCOMPARE(s.ctl.listTitle, QStringLiteral("All Tasks (9)"));
    // Newest added first; a rebuild keeps the merged list and the shown order.
    QCOMPARE(s.shown().first(), QStringLiteral("forced"));
    const QStringList first = s.shown();
    // A second build must start from empty lists; if it appended to the old ones, the count would
    // be 18.
    s.ctl.buildTaskList();
    QCOMPARE(s.shown(), first);
    QCOMPARE(s.ctl.allTasks.size(), 9);
  }

  void noServer() {
    Setup s;
    QSignalSpy changed(&s.ctl, &TaskCtlProvider::changed);
    s.ctl.buildTaskList();
    QVERIFY(s.ctl.shownTasks.isEmpty());
    QCOMPARE(s.ctl.listTitle, QStringLiteral("All Tasks (0)"));
    // Even an empty build notifies, and does so once, so that a view can replace what it showed
    // before.
    QCOMPARE(changed.count(), 1);
  }

  void statusChoice_data() {
    QTest::addColumn<QList<FilterStatus>>("chosen");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("title");
    // The shown list is the union of the chosen buckets. Active holds 3 tasks and paused 2, but
    // pausedDl is in both, so 4 remain.
    QTest::newRow("paused and active, an active paused task once")
        << QList<FilterStatus>{FilterStatus::active, FilterStatus::paused}
        << QStringList{"pausedUp", "pausedDl", "stalledUp", "uploading"} << "Filtered Tasks (4)";
    // Two errors and two cross-seeds share "forced", which leaves 3 tasks.
    QTest::newRow("error and cross-seed, no duplicates")
        << QList<FilterStatus>{FilterStatus::inFuZhong, FilterStatus::inError}
        << QStringList{"down", "forced", "stalledUp"} << "Filtered Tasks (3)";
    QTest::newRow("seeding alone")
        << QList<FilterStatus>{FilterStatus::seeding}
        << QStringList{"stalledUp", "uploading", "forced"} << "Filtered Tasks (3)";
    // Choosing every status counts as no restriction, so the title reads "All Tasks" and not
    // "Filtered Tasks".
    QTest::newRow("every status, so all tasks")
        << QList<FilterStatus>{FilterStatus::paused,   FilterStatus::queued,
                               FilterStatus::checking, FilterStatus::downloading,
                               FilterStatus::seeding,  FilterStatus::active,
                               FilterStatus::inError,  FilterStatus::inFuZhong}
        << QStringList{"pausedUp", "pausedDl",  "verify",    "resume",
                       "down",     "stalledUp", "uploading", "forced"}
        << "All Tasks (8)";
  }
  void statusChoice() {
    QFETCH(QList<FilterStatus>, chosen);
    QFETCH(QStringList, shown);
    QFETCH(QString, title);
    Setup s;
    s.server("a", mixed());
    s.ctl.globalConfig.filter.seletedStatus = chosen;
    s.ctl.globalConfig.filter.descSort = true;  // ascending by date added: the merged order here
    s.ctl.buildTaskList();
    QStringList got = s.shown();
    // Both lists are sorted before the comparison, so this test checks which tasks are shown and
    // how often, not their order.
    got.sort();
    shown.sort();
    QCOMPARE(got, shown);
    QCOMPARE(s.ctl.listTitle, title);
  }

  // Values within one attribute widen the result, while different attributes narrow it. An empty
  // list puts no restriction on its attribute.
  void attributeFilters_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("trackers");
    QTest::addColumn<QStringList>("shown");
    const QStringList none;
    QTest::newRow("untagged") << QStringList{FilterExt::noTag} << none << none << none
                              << QStringList{"plain", "tracked", "broken"};
    // The three untagged tasks pass through noTag and tagA through "a"; tagB has only "b" and is
    // dropped.
    QTest::newRow("untagged or a") << QStringList{FilterExt::noTag, "a"} << none << none << none
                                   << QStringList{"tagA", "plain", "tracked", "broken"};
    QTest::newRow("tag b") << QStringList{"b"} << none << none << none
                           << QStringList{"tagA", "tagB"};
    QTest::newRow("no category") << none << QStringList{FilterExt::noCategory} << none << none
                                 << QStringList{"tagB", "plain", "tracked", "broken"};
    QTest::newRow("category c or none")
        << none << QStringList{"c", FilterExt::noCategory} << none << none
        << QStringList{"tagA", "tagB", "plain", "tracked", "broken"};
    QTest::newRow("exact path") << none << none << QStringList{"/x"} << none
                                << QStringList{"plain"};
    QTest::newRow("tracker by alias")
        << none << none << none << QStringList{"Alias"} << QStringList{"tracked"};
    // Once a host has an alias, the alias is its only name in the filter. The tracker of t.example
    // answers to "Alias", so its host finds nothing.
    QTest::newRow("aliased host is not matched by its host")
        << none << none << none << QStringList{"t.example"} << QStringList{};
    // Without an alias the bare host is the name: the scheme, the port 6969 and the path of the
    // announce address are not part of it.
    QTest::newRow("tracker without alias by host")
        << none << none << none << QStringList{"u.example"} << QStringList{"tracked"};
    // Untagged alone gives plain, tracked and broken; the tracker keeps only tracked out of these.
    QTest::newRow("tag and tracker together") << QStringList{FilterExt::noTag} << none << none
                                              << QStringList{"u.example"} << QStringList{"tracked"};
  }
  void attributeFilters() {
    QFETCH(QStringList, tags);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, trackers);
    QFETCH(QStringList, shown);
    Setup s;
    // The last task's announce address has a space in its host, so it cannot be read as a valid
    // URL. The task must still build and still pass the filters that do not look at trackers.
    s.server("a", {{.title = "tagA", .tags = {"a", "b"}, .category = "c", .added = 1},
                   {.title = "tagB", .tags = {"b"}, .added = 2},
                   {.title = "plain", .path = "/x", .added = 3},
                   {.title = "tracked",
                    .announces = {"http://t.example:80/ann", "udp://u.example:6969/a"},
                    .added = 4},
                   {.title = "broken", .announces = {"http://exa mple/"}, .added = 5}});
    s.ctl.trackerAliases = {{"t.example", "Alias"}};
    Filter& f = s.ctl.globalConfig.filter;
    f.tags = tags;
    f.categories = categories;
    f.paths = paths;
    f.trackers = trackers;
    // Oldest first, so the result comes in the order of the specs and can be compared without
    // sorting.
    f.descSort = true;
    s.ctl.buildTaskList();
    QCOMPARE(s.shown(), shown);
  }

  void sortKeys_data() {
    QTest::addColumn<int>("key");  // -1: date added
    QTest::addColumn<bool>("descSort");
    QTest::addColumn<QStringList>("shown");
    // Titles: A (added 3), B (2), b (1); keys chosen so that each sort gives its own order.
    const QStringList abc{"A", "B", "b"};
    // Despite its name, descSort set to false puts the largest first. Titles follow the character
    // codes, A 65, B 66 and b 98, so both capitals come before the small letter.
    QTest::newRow("title, largest first")
        << int(SortStatus::title) << false << QStringList{"b", "B", "A"};
    QTest::newRow("title, smallest first") << int(SortStatus::title) << true << abc;
    QTest::newRow("date added, newest first") << -1 << false << QStringList{"A", "B", "b"};
    QTest::newRow("date added, oldest first") << -1 << true << QStringList{"b", "B", "A"};
    // The sizes are B 30, b 20 and A 10.
    QTest::newRow("size, largest first")
        << int(SortStatus::size) << false << QStringList{"B", "b", "A"};
    QTest::newRow("size, smallest first")
        << int(SortStatus::size) << true << QStringList{"A", "b", "B"};
    // The uploaded amounts are b 9, A 5 and B 1.
    QTest::newRow("uploaded") << int(SortStatus::uploaded) << false << QStringList{"b", "A", "B"};
    QTest::newRow("uploaded, smallest first")
        << int(SortStatus::uploaded) << true << QStringList{"B", "A", "b"};
    // B has the ratio NaN and is ranked below every number, so it ends the list here and opens it
    // in the next row. NaN compares false with everything, itself included; with a plain "less
    // than" the sort would have no consistent order to work with.
    QTest::newRow("ratio with NaN last")
        << int(SortStatus::ratio) << false << QStringList{"A", "b", "B"};
    QTest::newRow("ratio with NaN first")
        << int(SortStatus::ratio) << true << QStringList{"B", "b", "A"};
    QTest::newRow("upload speed") << int(SortStatus::upspeed) << false
                                  << QStringList{"A", "B", "b"};
    QTest::newRow("upload speed, smallest first")
        << int(SortStatus::upspeed) << true << QStringList{"b", "B", "A"};
    // The download speeds are B 7, A 5 and b 1, an order that the upload speeds of 3 for A, 2 for
    // B and 1 for b do not give, so mixing up the two fields would fail.
    QTest::newRow("download speed")
        << int(SortStatus::dlSpeed) << false << QStringList{"B", "A", "b"};
    QTest::newRow("download speed, smallest first")
        << int(SortStatus::dlSpeed) << true << QStringList{"b", "A", "B"};
    // The percentage is taken from progress: b 0.9, B 0.5 and A 0.1.
    QTest::newRow("percentage") << int(SortStatus::percentage) << false
                                << QStringList{"b", "B", "A"};
    QTest::newRow("percentage, smallest first")
        << int(SortStatus::percentage) << true << QStringList{"A", "B", "b"};
  }
  void sortKeys() {
    QFETCH(int, key);
    QFETCH(bool, descSort);
    QFETCH(QStringList, shown);
    Setup s;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s.server("a", {{.title = "b",
                    .dl = 1,
                    .up = 1,
                    .size = 20,
                    .uploaded = 9,
                    .added = 1,
                    .ratio = 1,
                    .progress = 0.9},
                   {.title = "A",
                    .dl = 5,
                    .up = 3,
                    .size = 10,
                    .uploaded = 5,
                    .added = 3,
                    .ratio = 2,
                    .progress = 0.1},
                   {.title = "B",
                    .dl = 7,
                    .up = 2,
                    .size = 30,
                    .uploaded = 1,
                    .added = 2,
                    .ratio = nan,
                    .progress = 0.5}});
    Filter& f = s.ctl.globalConfig.filter;
    // A key of -1 leaves sortStatus untouched, and the default config sorts by date added.
    if (key >= 0) f.sortStatus = SortStatus(key);
    f.descSort = descSort;
    s.ctl.buildTaskList();
    QCOMPARE(s.shown(), shown);
  }

  // Tasks whose sort keys are equal (a batch of adds shares its date added) keep one order
  // whatever order their servers send them in: by the server's place, then by the task's key.
  void tiesKeepOneOrder_data() {
    QTest::addColumn<int>("key");  // -1: date added
    QTest::addColumn<bool>("descSort");
    // The loop covers the numbers up to percentage, so a sort status numbered above it would need
    // a higher bound here to be tested.
    for (int key = -1; key <= int(SortStatus::percentage); ++key) {
      for (const bool desc : {false, true}) {
        QTest::addRow("key %d, %s", key, desc ? "smallest first" : "largest first") << key << desc;
      }
    }
  }
  void tiesKeepOneOrder() {
    QFETCH(int, key);
    QFETCH(bool, descSort);
    Setup s;
    // Every field a sort may look at has the same value in all five tasks, so only the tie-break
    // can decide their order.
    const Spec same{
        .dl = 4, .up = 2, .size = 10, .uploaded = 3, .added = 7, .ratio = 1, .progress = 0.5};
    // Equal titles too: the tasks differ only by their hashes.
    const auto named = [&](const char* hash) {
      Spec spec = same;
      spec.title = QStringLiteral("same");
      spec.hash = hash;
      return spec;
    };
    s.server("a", {named("m"), named("c"), named("x")});
    s.server("b", {named("k"), named("d")});
    const auto shownHashes = [&] {
      QStringList out;
      for (const TaskPtr& t : s.ctl.shownTasks) out << t->hash;
      return out;
    };
    Filter& f = s.ctl.globalConfig.filter;
    if (key >= 0) f.sortStatus = SortStatus(key);
    f.descSort = descSort;
    s.ctl.buildTaskList();
    const QStringList first = shownHashes();
    QStringList expected{"c", "m", "x", "d", "k"};
    // With the smallest first, server "a" gives c, m, x and then "b" gives d, k. With the largest
    // first the whole list turns round to k, d, x, m, c, servers included, so one direction is the
    // exact mirror of the other.
    if (!descSort) std::reverse(expected.begin(), expected.end());
    QCOMPARE(first, expected);

    // A full reload that sends the same tasks in another order.
    for (QList<TaskPtr>& list : s.ctl.tasksByNas) std::reverse(list.begin(), list.end());
    s.ctl.buildTaskList();
    QCOMPARE(shownHashes(), first);
    // A status choice builds the list bucket by bucket: the same order again.
    f.seletedStatus = {FilterStatus::active, FilterStatus::downloading};
    s.ctl.buildTaskList();
    QCOMPARE(shownHashes(), first);
  }

  void movieMatches() {
    Setup s;
    // The two titles differ only in case, and the match is looked up by the name of the record,
    // not by its title.
    s.server("a", {{.title = "Movie"}, {.title = "movie"}});
    TMDBTask match;
    match.name = "Movie";
    match.title = "ABC Film";
    s.ctl.tmdbList = {match};
    s.ctl.buildTaskList();
    const auto& tasks = s.ctl.tasksByNas["a"];
    const auto first = s.ctl.movieMatchOf(*tasks[0]);
    QVERIFY(first && first->title == "ABC Film");
    QVERIFY(!s.ctl.movieMatchOf(*tasks[1]));  // the title matches exactly, case included
    // A match that reads as before keeps its object: its cards are not told of a change.
    s.ctl.buildTaskList();
    QCOMPARE(s.ctl.movieMatchOf(*tasks[0]), first);
    // The movie list is edited in place, so the tasks pick up the new title only with the rebuild
    // that follows.
    s.ctl.tmdbList[0].title = "Another Film";
    s.ctl.buildTaskList();
    QCOMPARE(s.ctl.movieMatchOf(*tasks[0])->title, QStringLiteral("Another Film"));
    // The same records, which a worker may share, lose a removed match with the rebuild.
    s.ctl.tmdbList.clear();
    s.ctl.buildTaskList();
    QVERIFY(!s.ctl.movieMatchOf(*tasks[0]));
  }

  void search() {
    Setup s;
    // One task for each place the search looks in, and one that matches nowhere: the title holds
    // "abc", the save path holds "Abc", and the third is found through the title of its movie
    // match.
    s.server("a", {{.title = "xabcx"},
                   {.title = "film", .path = "/media/Abc/"},
                   {.title = "Matched"},
                   {.title = "nothing"}});
    TMDBTask match;
    match.name = "Matched";
    match.title = "ABC";
    s.ctl.tmdbList = {match};
    s.ctl.buildTaskList();
    s.ctl.searchTasks("ABC");
    // The keyword is kept in lower case, and the differently cased path and movie title are still
    // found.
    QCOMPARE(s.ctl.searchKeyword, QStringLiteral("abc"));
    QCOMPARE(Setup::titles(s.ctl.searchResults), (QStringList{"xabcx", "film", "Matched"}));
    // An empty keyword matches every task, so all 4 come back and the results are not cleared.
    s.ctl.searchTasks("");
    QCOMPARE(s.ctl.searchResults.size(), 4);
    // Entering edit mode ends the search: both the keyword and its results go.
    s.ctl.setEditMode();
    QVERIFY(s.ctl.editMode);
    QVERIFY(s.ctl.searchResults.isEmpty());
    QVERIFY(s.ctl.searchKeyword.isEmpty());
  }

  void selection() {
    Setup s;
    s.server("a", {{.title = "t1"}, {.title = "t2"}});
    s.server("b", {{.title = "t3"}});
    s.ctl.buildTaskList();
    s.ctl.setEditMode();
    const SelectedTask t1{"t1", "a"}, t2{"t2", "a"}, t3{"t3", "b"};
    s.ctl.editModeSelect({t1});
    // A call works on its group as a whole: it deselects only when every task given is already
    // selected, and otherwise adds those that are missing. Here t1 stays and t2 joins it.
    s.ctl.editModeSelect({t1, t2});  // one selected: selects both
    QCOMPARE(s.ctl.selection.value("a"), (QStringList{"t1", "t2"}));
    s.ctl.editModeSelect({t1, t2});  // both selected: deselects both, the entry stays
    QVERIFY(s.ctl.selection.contains("a"));
    QVERIFY(s.ctl.selection.value("a").isEmpty());
    s.ctl.editModeSelect({t3});
    // Server "a" still has its empty entry at this point, which must count as nothing selected.
    s.ctl.editModeSelect({}, true);  // one of three selected: selects all
    QCOMPARE(s.ctl.selection.keys(), (QStringList{"a", "b"}));
    QCOMPARE(s.ctl.selection.value("a"), (QStringList{"t1", "t2"}));
    QCOMPARE(s.ctl.selection.value("b"), QStringList{"t3"});
    // Unlike deselecting named tasks, which leaves an empty entry for the server, this drops the
    // entries too.
    s.ctl.editModeSelect({}, true);  // all selected: clears
    QVERIFY(s.ctl.selection.isEmpty());
    s.ctl.editModeSelect({t1});
    // The second call leaves edit mode and must drop the selection, so that t1 is not still
    // selected the next time.
    s.ctl.setEditMode();
    QVERIFY(!s.ctl.editMode);
    QVERIFY(s.ctl.selection.isEmpty());
  }

  void filterInstall() {
    Setup s;
    s.server("a", {{.title = "t1", .tags = {"x"}}, {.title = "t2"}});
    s.ctl.buildTaskList();
    Filter f;
    f.tags = {"x"};
    QSignalSpy changed(&s.ctl, &TaskCtlProvider::changed);
    // Stores the filter and notifies, but leaves the shown list alone; it takes a later build to
    // apply it.
    s.ctl.changeFilterConf(f);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.ctl.shownTasks.size(), 2);  // not rebuilt
    QVERIFY(s.prefs.string(PrefKey::globalConf)->contains("\"x\""));
    // Emptied so that the text found below can only have been written by setFilterByAttribute()
    // itself.
    s.prefs.values.clear();
    // The config already holds this very filter, yet the list must be rebuilt: it goes from 2
    // tasks to t1 alone.
    FilterExt::setFilterByAttribute(s.ctl, f);
    QCOMPARE(s.shown(), QStringList{"t1"});
    QCOMPARE(s.ctl.listTitle, QStringLiteral("Filtered Tasks (1)"));
    QVERIFY(s.prefs.string(PrefKey::globalConf));
    // A default filter restricts nothing, so t2 comes back.
    FilterExt::setFilterByAttribute(s.ctl, Filter{});
    QCOMPARE(s.ctl.shownTasks.size(), 2);
  }
};

// The lists are plain data, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestShownList)
#include "tst_shownlist.moc"
