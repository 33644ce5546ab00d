// The task grid's list follows each rebuild of the shown list in place, tells when it lists the
// results of another search or filter and which servers fail, and its masonry layout places the
// cards column by column.
#include "data/taskctl_torrentlist.h"
#include "isolate/reply_document.h"
#include "view/task/masonry_layout.h"
#include "view/task/task_card_slot.h"
#include "view/task/task_card_texts.h"
#include "view/task/task_grid_model.h"

#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

std::shared_ptr<TaskModel> task(const QString& nas, const QString& hash, qint64 dl = 0) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->uuid = hash;
  t->hash = hash;
  t->title = hash;
  t->speedModel.dl = dl;
  return t;
}

/// The rows as a view sees them, replayed from the model's signals alone.
class Shadow : public QObject {
 public:
  explicit Shadow(TaskGridModel& m) : model(m) {
    for (int i = 0; i < m.count(); ++i) keys.append(m.keyAt(i));
    connect(&m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int a, int b) {
      for (int i = a; i <= b; ++i) keys.insert(i, model.keyAt(i));
      ++inserts;
    });
    connect(&m, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int a, int b) {
      keys.remove(a, b - a + 1);
      ++removes;
    });
    connect(&m, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int a, int, const QModelIndex&, int to) {
              const QString k = keys.takeAt(a);
              keys.insert(to > a ? to - 1 : to, k);
              ++moves;
            });
    connect(&m, &QAbstractItemModel::layoutChanged, this, [this] {
      keys.clear();
      for (int i = 0; i < model.count(); ++i) keys.append(model.keyAt(i));
      ++layouts;
    });
    connect(&m, &QAbstractItemModel::modelReset, this, [this] {
      keys.clear();
      for (int i = 0; i < model.count(); ++i) keys.append(model.keyAt(i));
      ++resets;
    });
    connect(&m, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
              changedRows += b.row() - a.row() + 1;
              lastRoles = roles;
            });
  }
  void clearCounts() { inserts = removes = moves = layouts = resets = changedRows = 0; }

  TaskGridModel& model;
  QStringList keys;
  int inserts = 0, removes = 0, moves = 0, layouts = 0, resets = 0, changedRows = 0;
  QList<int> lastRoles;
};

struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};

  Rig() {
    for (const char* uuid : {"a", "b"}) {
      NasModel nas;
      nas.uuid = uuid;
      nas.title = QStringLiteral("NAS ") + uuid;
      ctl.nasList.append(nas);
    }
  }
  void show(const QList<TaskPtr>& tasks) {
    ctl.shownTasks = tasks;
    ctl.allTasks = tasks;
    ctl.notifyListeners();
  }
};

/// Tasks h0, h1, ... of server "a".
QList<TaskPtr> numberedTasks(int count) {
  QList<TaskPtr> tasks;
  for (int i = 0; i < count; ++i) tasks.append(task("a", QString("h%1").arg(i)));
  return tasks;
}

QStringList keysOf(const QList<TaskPtr>& tasks) {
  QStringList out;
  for (const TaskPtr& t : tasks) out.append(TaskGridModel::keyOf(*t));
  return out;
}

}  // namespace

class TestTaskGridModel : public QObject {
  Q_OBJECT

 private slots:
  void oneSpeedChangeChangesOneRow() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    QAbstractItemModelTester tester(&model);
    QList<TaskPtr> tasks;
    for (int i = 0; i < 50; ++i) tasks.append(task("a", QString("h%1").arg(i), 100));
    rig.show(tasks);
    Shadow shadow(model);
    const auto changed = std::make_shared<TaskModel>(*tasks[17]);
    changed->speedModel.dl = 2048;
    tasks[17] = changed;
    rig.show(tasks);
    QCOMPARE(shadow.changedRows, 1);
    QVERIFY(shadow.lastRoles.contains(TaskGridModel::DlSpeedRole));
    QVERIFY(!shadow.lastRoles.contains(TaskGridModel::TitleRole));
    QCOMPARE(shadow.inserts + shadow.removes + shadow.moves + shadow.layouts + shadow.resets, 0);
    QCOMPARE(model.data(model.index(17), TaskGridModel::DlSpeedRole).toString(),
             QStringLiteral("2.00 KB/s"));

    shadow.clearCounts();
    rig.show(tasks);  // nothing changed
    QCOMPARE(shadow.changedRows, 0);
  }

  // Rows changed alike next to each other are one range; a row left alone between them is in
  // none, and a row changed otherwise gets its own roles.
  void rowsChangedAlikeAreOneRange() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    QList<TaskPtr> tasks;
    for (int i = 0; i < 8; ++i) tasks.append(task("a", QString("h%1").arg(i), 100));
    rig.show(tasks);
    QList<std::tuple<int, int, QList<int>>> ranges;
    connect(&model, &QAbstractItemModel::dataChanged, &model,
            [&](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
              ranges.append({a.row(), b.row(), roles});
            });
    for (const int i : {0, 1, 2, 4, 5, 6}) {
      auto copy = std::make_shared<TaskModel>(*tasks[i]);
      copy->speedModel.dl = 5000;
      if (i == 6) copy->category = QStringLiteral("films");
      tasks[i] = copy;
    }
    rig.show(tasks);
    const QList<int> speed{TaskGridModel::DlSpeedRole};
    const QList<int> speedAndCategory{TaskGridModel::DlSpeedRole, TaskGridModel::CategoryRole};
    QCOMPARE(ranges, (QList<std::tuple<int, int, QList<int>>>{
                         {0, 2, speed}, {4, 5, speed}, {6, 6, speedAndCategory}}));
  }

  void sameHashOnTwoServersStaysTwoRows() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    rig.show({task("a", "same"), task("b", "same")});
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.data(model.index(0), TaskGridModel::ServerTitleRole).toString(), "NAS a");
    QCOMPARE(model.data(model.index(1), TaskGridModel::ServerTitleRole).toString(), "NAS b");
    // Selecting one selects that one only.
    rig.ctl.editMode = true;
    rig.ctl.selection.insert("b", {"same"});
    rig.ctl.notifyListeners();
    QCOMPARE(model.data(model.index(0), TaskGridModel::SelectedRole).toBool(), false);
    QCOMPARE(model.data(model.index(1), TaskGridModel::SelectedRole).toBool(), true);
  }

  // Random polls: inserts, removals and new orders, replayed by a view, give the source list.
  void randomRebuildsReplayToTheSourceList() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    QAbstractItemModelTester tester(&model);
    Shadow shadow(model);
    QRandomGenerator rng(7);
    QList<TaskPtr> pool;
    for (int i = 0; i < 400; ++i) pool.append(task(i % 2 ? "a" : "b", QString("t%1").arg(i)));
    QList<TaskPtr> shown = pool.mid(0, 120);
    for (int round = 0; round < 60; ++round) {
      QList<TaskPtr> next;
      for (const TaskPtr& t : shown) {
        if (rng.bounded(10) != 0) next.append(t);  // a tenth leave
      }
      for (int n = int(rng.bounded(8)); n > 0; --n)
        next.insert(int(rng.bounded(int(next.size()) + 1)), pool[int(rng.bounded(400))]);
      QList<TaskPtr> unique;
      QSet<QString> seen;
      for (const TaskPtr& t : next) {
        const QString key = TaskGridModel::keyOf(*t);
        if (!seen.contains(key)) unique.append(t);
        seen.insert(key);
      }
      // Some tasks come with new records; the old ones may come back later.
      for (TaskPtr& t : unique) {
        if (rng.bounded(8) != 0) continue;
        auto changed = std::make_shared<TaskModel>(*t);
        changed->speedModel.dl = rng.bounded(5000);
        t = changed;
        pool[int(rng.bounded(400))] = changed;
      }
      if (round % 3 == 1) {  // a few moved
        for (int n = 0; n < 5 && unique.size() > 1; ++n)
          unique.move(int(rng.bounded(int(unique.size()))), int(rng.bounded(int(unique.size()))));
      }
      if (round % 10 == 5) std::reverse(unique.begin(), unique.end());  // a new sort order
      shown = unique;
      rig.show(shown);
      QCOMPARE(shadow.keys, keysOf(shown));
      for (int i = 0; i < model.count(); ++i) QCOMPARE(model.rowOf(model.keyAt(i)), i);
    }
    QCOMPARE(shadow.resets, 0);
    QVERIFY(shadow.moves > 0);
  }

  // A new order of many rows is one layout change; the rows are found by their keys after it.
  void aNewOrderOfManyRowsIsOneLayoutChange() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    QAbstractItemModelTester tester(&model);
    QList<TaskPtr> tasks = numberedTasks(600);
    rig.show(tasks);
    Shadow shadow(model);
    std::reverse(tasks.begin(), tasks.end());
    rig.show(tasks);
    QCOMPARE(shadow.layouts, 1);
    QCOMPARE(shadow.moves, 0);
    QCOMPARE(shadow.keys, keysOf(tasks));
    tasks.move(10, 400);
    tasks.removeAt(3);
    rig.show(tasks);
    QCOMPARE(shadow.keys, keysOf(tasks));
    for (int i = 0; i < model.count(); ++i) QCOMPARE(model.rowOf(model.keyAt(i)), i);
  }

  // Another filter keeps every other row, then all again: each is one reset, not hundreds of
  // removals or inserts that each shift the rows after them; records that changed meanwhile
  // are taken, and a poll after it is signalled row by row again.
  void scatteredRemovalsAndInsertsAreOneReset() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    QAbstractItemModelTester tester(&model);
    QList<TaskPtr> tasks = numberedTasks(600);
    rig.show(tasks);
    Shadow shadow(model);
    QList<TaskPtr> half;
    for (int i = 0; i < 600; i += 2) half.append(tasks[i]);
    const auto faster = std::make_shared<TaskModel>(*half[5]);
    faster->speedModel.dl = 99;
    half[5] = faster;
    rig.show(half);
    QCOMPARE(shadow.resets, 1);
    QCOMPARE(shadow.removes, 0);
    QCOMPARE(shadow.keys, keysOf(half));
    QCOMPARE(model.taskAt(5), TaskPtr(faster));
    tasks[10] = faster;
    rig.show(tasks);
    QCOMPARE(shadow.resets, 2);
    QCOMPARE(shadow.keys, keysOf(tasks));
    for (int i = 0; i < model.count(); ++i) QCOMPARE(model.rowOf(model.keyAt(i)), i);
    shadow.clearCounts();
    tasks.removeAt(7);
    rig.show(tasks);
    QCOMPARE(shadow.resets, 0);
    QCOMPARE(shadow.removes, 1);
    QCOMPARE(shadow.keys, keysOf(tasks));

    // A whole list of new records in the same order, then a new order of them.
    for (TaskPtr& t : tasks) t = std::make_shared<TaskModel>(*t);
    rig.show(tasks);
    tasks.move(0, 5);
    rig.show(tasks);
    QCOMPARE(shadow.keys, keysOf(tasks));
    QCOMPARE(shadow.moves, 1);
    QCOMPARE(model.taskAt(5), tasks[5]);
  }

  // A task listed twice, with the same record or another, is one row, where it first appears.
  void aTaskListedTwiceIsOneRow() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    QAbstractItemModelTester tester(&model);
    const TaskPtr a = task("a", "a"), b = task("a", "b"), c = task("a", "c");
    rig.show({a, b});
    Shadow shadow(model);
    const auto newerB = std::make_shared<TaskModel>(*b);
    newerB->speedModel.dl = 7;
    rig.show({c, b, a, newerB, c});
    QCOMPARE(shadow.keys, keysOf({c, b, a}));
    QCOMPARE(model.taskAt(1), b);
    rig.show({newerB, a, newerB});
    QCOMPARE(shadow.keys, keysOf({b, a}));
    QCOMPARE(model.taskAt(0), TaskPtr(newerB));
    QCOMPARE(model.rowOf(TaskGridModel::keyOf(*a)), 1);
    QCOMPARE(model.rowOf(TaskGridModel::keyOf(*c)), -1);
  }

  void sourceListInEditModeSearch() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    rig.show({task("a", "x1"), task("a", "y1")});
    QCOMPARE(model.placeholder(), QString());
    rig.ctl.editMode = true;
    rig.ctl.searchKeyword = "zzz";  // searched, nothing found: no card and no placeholder
    rig.ctl.notifyListeners();
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.placeholder(), QString());
    rig.ctl.searchResults = {rig.ctl.shownTasks[1]};
    rig.ctl.notifyListeners();
    QCOMPARE(model.count(), 1);
    rig.ctl.editMode = false;
    rig.ctl.searchKeyword.clear();
    rig.ctl.searchResults.clear();
    rig.ctl.shownTasks.clear();
    rig.ctl.notifyListeners();
    QCOMPARE(model.placeholder(), QStringLiteral("filtered"));
    rig.ctl.allTasks.clear();
    rig.ctl.notifyListeners();
    QCOMPARE(model.placeholder(), QStringLiteral("waiting"));
  }

  // Another search or filter lists other results; polls, sorting and edit mode alone do not.
  void anotherSearchOrFilterIsANewQuery() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    const QList<TaskPtr> tasks{task("a", "x1"), task("a", "y1")};
    rig.show(tasks);
    QSignalSpy query(&model, &TaskGridModel::queryChanged);
    Filter& filter = rig.ctl.globalConfig.filter;
    TaskCtlProvider& ctl = rig.ctl;
    const QList<std::tuple<const char*, std::function<void()>, bool>> steps{
        {"a poll", [] {}, false},
        {"another sort", [&] { filter.sortStatus = SortStatus::size; }, false},
        {"another order", [&] { filter.descSort = !filter.descSort; }, false},
        {"a status", [&] { filter.seletedStatus = {FilterStatus::downloading}; }, true},
        {"the same status again", [] {}, false},
        {"a folder", [&] { filter.paths = {"/x"}; }, true},
        {"a tag", [&] { filter.tags = {"t"}; }, true},
        {"a category", [&] { filter.categories = {"c"}; }, true},
        {"a tracker", [&] { filter.trackers = {"one.org"}; }, true},
        {"edit mode", [&] { ctl.editMode = true; }, false},
        {"a search",
         [&] {
           ctl.searchKeyword = "x";
           ctl.searchResults = {tasks[0]};
         },
         true},
        {"its results polled", [&] { ctl.searchResults = {tasks[0]}; }, false},
        {"a longer search", [&] { ctl.searchKeyword = "x1"; }, true},
        {"edit mode ends",
         [&] {
           ctl.editMode = false;
           ctl.searchKeyword.clear();
           ctl.searchResults.clear();
         },
         true},
        {"a filter reset", [&] { filter = Filter(); }, true},
    };
    for (const auto& [name, change, expected] : steps) {
      query.clear();
      change();
      rig.show(tasks);
      QVERIFY2(query.size() == (expected ? 1 : 0), name);
    }
  }

  // A server whose polls fail marks its cards through one value per server: no row changes,
  // and one signal when it starts failing and one when it delivers again.
  void aFailingServerMarksItsCardsWithoutChangingRows() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    const QList<TaskPtr> tasks{task("a", "x1"), task("b", "y1")};
    rig.show(tasks);
    Shadow shadow(model);
    QSignalSpy health(&model, &TaskGridModel::serverHealthChanged);
    TaskCardSlot onA(&model);
    TaskCardSlot onB(&model);
    onA.bind(0, model.keyAt(0), false);
    onB.bind(1, model.keyAt(1), false);
    QSignalSpy chipA(&onA, &TaskCardSlot::serverChipChanged);
    const QString statusColour = onA.statusColor();
    QCOMPARE(onA.serverChipColor(), statusColour);

    rig.ctl.nasList[0].tmp->message.err = QStringLiteral("Connection refused");
    rig.show(tasks);
    QCOMPARE(health.size(), 1);
    QCOMPARE(chipA.size(), 1);
    QVERIFY(onA.serverFailing() && !onB.serverFailing());
    QCOMPARE(onA.serverChipColor(), TaskCard::red);
    QCOMPARE(onB.serverChipColor(), onB.statusColor());
    // Further failed polls, with another text too, change nothing more.
    rig.show(tasks);
    rig.ctl.nasList[0].tmp->message.err = QStringLiteral("Operation canceled");
    rig.show(tasks);
    QCOMPARE(health.size(), 1);
    QCOMPARE(shadow.changedRows + shadow.inserts + shadow.removes + shadow.moves, 0);

    rig.ctl.nasList[0].tmp->message.err.clear();
    rig.show(tasks);
    QCOMPARE(health.size(), 2);
    QVERIFY(!onA.serverFailing());
    QCOMPARE(onA.serverChipColor(), statusColour);
  }

  void hiddenLinesFollowTheDisplayOptions() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    const auto t = task("a", "h");
    t->category = "films";
    t->tags = {"a", "b"};
    t->msgModel.err = "<img src=http://127.0.0.1:9/x>";
    TrackerModel tracker;
    tracker.announce = "udp://one.org/a";
    t->trackers = {tracker};
    rig.show({t});
    const auto role = [&](int r) { return model.data(model.index(0), r).toString(); };
    QCOMPARE(role(TaskGridModel::CategoryRole), QString());
    QCOMPARE(role(TaskGridModel::ErrorRole), t->msgModel.err);
    rig.ctl.globalConfig.show.task.category = true;
    rig.ctl.globalConfig.show.task.tag = true;
    rig.ctl.globalConfig.show.task.tracker = true;
    rig.ctl.globalConfig.show.task.error = false;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    rig.ctl.notifyListeners();
    QVERIFY(!changed.isEmpty());
    QCOMPARE(role(TaskGridModel::CategoryRole), QStringLiteral("films"));
    QCOMPARE(role(TaskGridModel::TagsRole), QStringLiteral("a, b"));
    QCOMPARE(role(TaskGridModel::TrackersRole), QStringLiteral("one.org"));
    QCOMPARE(role(TaskGridModel::ErrorRole), QString());
    // Tracker names are kept for the card's life: a new alias shows on a new card only.
    rig.ctl.trackerAliases = {{"one.org", "One"}};
    rig.ctl.notifyListeners();
    QCOMPARE(role(TaskGridModel::TrackersRole), QStringLiteral("one.org"));
    rig.ctl.editMode = true;
    rig.ctl.notifyListeners();
    QCOMPARE(role(TaskGridModel::TrackersRole), QStringLiteral("One"));
  }

  // Trackers that reach a card's task after the card was made (Transmission lists carry them
  // only once they are shown) show with that list, and so do changed or dropped ones.
  void trackersThatArriveReachTheCard() {
    Rig rig;
    rig.ctl.globalConfig.show.task.tracker = true;
    TaskGridModel model(&rig.ctl, nullptr);
    auto t = task("a", "h");
    rig.show({t});
    QCOMPARE(model.data(model.index(0), TaskGridModel::TrackersRole).toString(), QString());
    Shadow shadow(model);
    const QList<std::pair<QStringList, QString>> steps{
        {{"udp://one.org:6969/a"}, "one.org"},
        {{"udp://one.org:6969/a", "http://two.org/b"}, "one.org +1"},
        {{"http://two.org/b"}, "two.org"},
        {{}, ""},
    };
    for (const auto& [announces, shown] : steps) {
      auto next = std::make_shared<TaskModel>(*t);
      next->trackers.clear();
      for (const QString& announce : announces) {
        TrackerModel tracker;
        tracker.announce = announce;
        next->trackers.append(tracker);
      }
      t = next;
      shadow.clearCounts();
      rig.show({t});
      QCOMPARE(model.data(model.index(0), TaskGridModel::TrackersRole).toString(), shown);
      QCOMPARE(shadow.changedRows, 1);
      QVERIFY(shadow.lastRoles.contains(TaskGridModel::TrackersRole));
    }
  }

  // A match chosen for a card, and its removal, reach the card with the rebuild that follows,
  // though the task keeps its record.
  void aMovieMatchReachesItsCard() {
    Rig rig;
    TaskGridModel model(&rig.ctl, nullptr);
    rig.ctl.tasksByNas.insert("a", {task("a", "h")});
    rig.ctl.buildTaskList();
    const auto title = [&] { return model.data(model.index(0), TaskGridModel::TitleRole); };
    const auto hasMatch = [&] { return model.data(model.index(0), TaskGridModel::HasMatchRole); };
    TMDBTask match;
    match.name = "h";
    match.title = "The Film";
    rig.ctl.tmdbList = {match};
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    rig.ctl.buildTaskList();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(title().toString(), "The Film");
    QCOMPARE(hasMatch().toBool(), true);
    rig.ctl.buildTaskList();
    QCOMPARE(changed.size(), 1);  // the same match again
    rig.ctl.tmdbList.clear();
    rig.ctl.buildTaskList();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(title().toString(), "h");
    QCOMPARE(hasMatch().toBool(), false);
  }

  void masonryPlacesIntoTheShortestColumn() {
    MasonryLayout layout;
    layout.setGeometry(2 * 280 + 16 + 28, 2);  // two cells of 280
    QCOMPARE(layout.cellWidth(), 280.0);
    const QList<double> heights{100, 50, 30, 200, 10};
    layout.layout(int(heights.size()), [&](int i) { return heights[i]; });
    QCOMPARE(layout.rect(0), QRectF(14, 16, 280, 100));
    QCOMPARE(layout.rect(1), QRectF(14 + 280 + 16, 16, 280, 50));
    QCOMPARE(layout.rect(2).topLeft(), QPointF(310, 82));   // right column ends at 82, left at 132
    QCOMPARE(layout.rect(3).topLeft(), QPointF(310, 128));  // still the shorter one
    QCOMPARE(layout.rect(4).topLeft(), QPointF(14, 132));
    QCOMPARE(layout.contentHeight(), 344.0);
    const std::vector<int> rows = layout.rowsIn(0, 60);
    QCOMPARE(rows, (std::vector<int>{0, 1}));
  }

  // Re-placing from a changed row on gives the layout of placing everything anew, and a band's
  // cards found by the search are those a scan of every card finds.
  void masonryRelayoutFromARowMatchesAFullLayout() {
    QRandomGenerator random(7);
    for (const int columns : {1, 2, 3, 5}) {
      std::vector<double> heights(400);
      for (double& h : heights) h = 40 + random.bounded(300);
      MasonryLayout partial;
      partial.setGeometry(columns * 296 + 12, columns);
      partial.layoutFrom(0, heights);
      for (const int changed : {0, 1, 57, 398, 399}) {
        heights[std::size_t(changed)] = changed % 2 ? 12 : 900;
        partial.layoutFrom(changed, heights);
        MasonryLayout full;
        full.setGeometry(columns * 296 + 12, columns);
        full.layoutFrom(0, heights);
        for (int i = 0; i < int(heights.size()); ++i) QCOMPARE(partial.rect(i), full.rect(i));
        QCOMPARE(partial.contentHeight(), full.contentHeight());
      }
      heights.resize(250);  // rows gone from the end
      partial.layoutFrom(250, heights);
      QCOMPARE(partial.count(), 250);
      MasonryLayout full;
      full.setGeometry(columns * 296 + 12, columns);
      full.layoutFrom(0, heights);
      QCOMPARE(partial.contentHeight(), full.contentHeight());
      for (const double top : {-50.0, 0.0, 333.0, 5000.0, 20000.0}) {
        std::vector<int> scanned;
        for (int i = 0; i < full.count(); ++i) {
          if (full.rect(i).bottom() >= top && full.rect(i).top() <= top + 700) scanned.push_back(i);
        }
        QCOMPARE(partial.rowsIn(top, top + 700), scanned);
      }
    }
  }

  // A notification that changed nothing the grid shows costs no row and no relayout; records
  // swapped in place change their rows alone.
  void aQuietNotificationTouchesNoRow() {
    Rig rig;
    NasModel nas = rig.ctl.nasList[0];
    nas.type = NasType::tr;
    rig.ctl.nasList[0].type = NasType::tr;
    const auto reply = ReplyDocument::parse(R"({"result":"success"})", nullptr);
    const auto apply = [&](const QList<TaskPtr>& tasks) {
      auto update = std::make_shared<TorrentList::ListUpdate>();
      update->tasks = tasks;
      TorrentList::updateTorrentList(rig.ctl, reply, nas, update);
    };
    QList<TaskPtr> tasks;
    for (int i = 0; i < 50; ++i) tasks.append(task("a", QString("h%1").arg(i), 100));
    apply(tasks);
    TaskGridModel model(&rig.ctl, nullptr);
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.count(), 50);
    Shadow shadow(model);
    QSignalSpy refreshed(&model, &TaskGridModel::refreshed);
    QSignalSpy counted(&model, &TaskGridModel::countChanged);

    rig.ctl.notifyListeners();  // as the totals of a server do
    apply(tasks);               // the same records again
    QCOMPARE(refreshed.size(), 0);
    QCOMPARE(shadow.changedRows, 0);

    QList<TaskPtr> next = tasks;
    for (int i : {3, 40}) {
      auto faster = std::make_shared<TaskModel>(tasks[i]->copyWith());
      faster->speedModel.dl = 4096;
      next[i] = faster;
    }
    const quint64 revision = rig.ctl.shownRevision;
    apply(next);
    QCOMPARE(rig.ctl.shownRevision, revision);
    QCOMPARE(shadow.changedRows, 2);
    QCOMPARE(shadow.lastRoles, QList<int>{TaskGridModel::DlSpeedRole});
    QCOMPARE(refreshed.size(), 1);
    QCOMPARE(counted.size(), 0);
    QCOMPARE(shadow.inserts + shadow.removes + shadow.moves + shadow.layouts + shadow.resets, 0);
    QCOMPARE(model.taskAt(model.rowOf(TaskGridModel::keyOf(*next[40]))), next[40]);

    // A selection made meanwhile is still a change of the rows.
    rig.ctl.selection.insert("a", {"h5"});
    rig.ctl.notifyListeners();
    QCOMPARE(refreshed.size(), 2);
  }
};

QTEST_GUILESS_MAIN(TestTaskGridModel)
#include "tst_task_grid_model.moc"
