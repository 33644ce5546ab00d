// The program's task list page over the three real daemons: one list of every server's tasks,
// narrowed by the filter sheet's status entry, by its tracker (SERVER) entry and by a server
// disabled in the drawer, a batch pause chosen from the page's menu that pauses tasks on two
// daemons at once, and a card's swipe action that starts a paused task and pauses it again.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data/taskctl_worker.h"
#include "main_window_loader.h"
#include "view/task/task_grid_model.h"
#include "view/task/task_grid_view.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

using namespace testdata;

namespace {

const QString kTrackerA = closedTracker();
const QString kTrackerB = closedTracker(QStringLiteral("/announce"), QStringLiteral("127.0.0.2"));

struct Placed {
  QString server;
  TestTorrent torrent;
  QString gid;
};

bool waitFor(const std::function<bool()>& condition, int ms = 30000) {
  return QTest::qWaitFor(condition, ms);
}

}  // namespace

class TestTaskListDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  WindowServices services;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QQuickWindow* window = nullptr;
  // On each daemon: one task announcing to tracker A, one to tracker B.
  QList<Placed> a, b;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }

  Placed place(const DaemonFixture& fx, const QString& server, const QString& name,
               const QString& tracker) {
    Placed p;
    p.server = server;
    TorrentOptions options;
    options.trackers = {tracker};
    p.torrent = makeSeedingTorrent(fx, tmp.path(), name, options);
    if (!p.torrent.ok()) return p;
    if (server == "tr") {
      d.trAddTorrent(p.torrent);
    } else if (server == "qb") {
      d.qbAddTorrent(p.torrent);
    } else {
      p.gid = d.ariaAddTorrent(p.torrent, fx.downloadDir);
    }
    return p;
  }
  QSet<QString> hashesOf(const QList<Placed>& placed) const {
    QSet<QString> out;
    for (const Placed& p : placed) out.insert(p.torrent.infoHash);
    return out;
  }
  /// The shown tasks among the placed ones.
  QSet<QString> shownPlaced() {
    const QSet<QString> ours = hashesOf(a + b);
    QSet<QString> out;
    for (const TaskPtr& t : ctl().shownTasks) {
      if (ours.contains(t->hash)) out.insert(t->hash);
    }
    return out;
  }
  QQuickItem* shown(const QString& name) { return findVisibleItem(window->contentItem(), name); }
  /// Popups (the drawer, menus, sheets) live in the window's overlay, beside the content.
  QQuickItem* shownAnywhere(const QString& name) {
    QQuickItem* root = window->contentItem()->parentItem();
    return findVisibleItem(root ? root : window->contentItem(), name);
  }
  const TaskModel* listed(const QString& server, const QString& hash) {
    for (const TaskPtr& t : ctl().tasksByNas.value(server)) {
      if (t->hash == hash) return t.get();
    }
    return nullptr;
  }
  /// The swipe row of the card of `p`'s task (it is in view: the grid holds six cards).
  QQuickItem* swipeOf(const Placed& p) {
    auto* view = qobject_cast<TaskGridView*>(findItem(window->contentItem(), "taskGridView"));
    const TaskModel* t = listed(p.server, p.torrent.infoHash);
    if (!view || !t) return nullptr;
    view->forceLayout();
    QQuickItem* cell = view->itemOf(TaskGridModel::keyOf(*t));
    return cell ? findItem(cell, "taskSwipe") : nullptr;
  }
  /// Drags the card open, as a user would, and taps its start-or-pause action. Empty when done,
  /// else what went wrong. A drag that a list update cuts short (the card is placed anew under
  /// the pointer) is made again, as a user would.
  QString swipeStartOrPause(const Placed& p) {
    QString why;
    for (int attempt = 0; attempt < 3; ++attempt) {
      QQuickItem* row = swipeOf(p);
      if (!row) return QStringLiteral("no card for the task");
      const QPoint from = row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
      const QPoint to = from - QPoint(220, 0);
      QTest::mousePress(window, Qt::LeftButton, {}, from);
      for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(window, from + (to - from) * i / 12);
        QTest::qWait(10);
      }
      QTest::mouseRelease(window, Qt::LeftButton, {}, to);
      QObject* swipe = row->property("swipe").value<QObject*>();
      if (!waitFor([&] { return swipe->property("position").toDouble() == -1.0; }, 3000)) {
        why = QStringLiteral("the card did not open (position %1)")
                  .arg(swipe->property("position").toDouble());
        qWarning("%s; the card is swiped again", qPrintable(why));
        QMetaObject::invokeMethod(swipe, "close");
        QTest::qWait(500);
        continue;
      }
      if (swipeOf(p) != row) {
        why = QStringLiteral("the card was placed anew while open");
        qWarning("%s; the card is swiped again", qPrintable(why));
        continue;
      }
      QQuickItem* action = findItem(row, "startOrPauseAction");
      if (!action) return QStringLiteral("no start-or-pause action on the open card");
      clickItem(window, action);
      return {};
    }
    return why;
  }
  bool click(const QString& name) {
    QTest::qWait(50);
    QQuickItem* item = shownAnywhere(name);
    if (!item) return false;
    clickItem(window, item);
    return true;
  }
  /// Whether a filter sheet has `property`; a sheet that closed may linger until it is deleted.
  bool anySheet(const char* property) {
    const QList<QObject*> sheets =
        window->findChildren<QObject*>(QStringLiteral("filterSelectionCard"));
    return std::any_of(sheets.cbegin(), sheets.cend(),
                       [&](QObject* s) { return s->property(property).toBool(); });
  }
  bool sheetOpen() { return anySheet("opened"); }
  /// Opens the filter sheet, taps the entry on `tab`, refreshes the list.
  bool filterBy(int tab, const QString& entry) {
    const auto step = [](bool done, const char* what) {
      if (!done) qWarning() << "filter sheet: could not" << what;
      return done;
    };
    if (!step(click("filterButton"), "open the sheet")) return false;
    if (!step(waitFor([&] { return sheetOpen(); }, 3000), "see the sheet")) return false;
    if (!step(click("filterReset"), "reset")) return false;
    if (tab != 0 && !step(click(QStringLiteral("filterTab_%1").arg(tab)), "choose the tab"))
      return false;
    if (!step(waitFor([&] { return shown(entry) != nullptr; }, 3000), "see the entry"))
      return false;
    if (!step(click(entry), "tap the entry")) return false;
    if (!step(click("filterRefresh"), "refresh")) return false;
    // Gone, exit transition included: until then the sheet's modal dimming takes the clicks.
    return step(waitFor([&] { return !anySheet("visible"); }, 3000), "close the sheet");
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    QVERIFY(tmp.isValid());
    a = {place(tr, "tr", "list-tr-a", kTrackerA), place(qb, "qb", "list-qb-a", kTrackerA),
         place(ar, "ar", "list-ar-a", kTrackerA)};
    b = {place(tr, "tr", "list-tr-b", kTrackerB), place(qb, "qb", "list-qb-b", kTrackerB),
         place(ar, "ar", "list-ar-b", kTrackerB)};
    for (const Placed& p : a + b) QVERIFY2(p.torrent.ok(), qPrintable(p.torrent.error));

    engine = loadMainWindow(services);
    QCOMPARE(engine->rootObjects().size(), 1);
    window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ctl().globalConfig.refresh.duration = 1;
    // Transmission's list carries trackers only while the cards show them.
    ctl().globalConfig.show.task.tracker = true;
    ctl().nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                     serverFor(ar, "ar", NasType::aria2)};
    Worker::callWorker(ctl());
    QVERIFY(waitFor([&] {
      return std::all_of(ctl().nasList.begin(), ctl().nasList.end(),
                         [](const NasModel& n) { return n.tmp->loggedIn; });
    }));
  }

  void cleanupTestCase() {
    if (StateContainer::instance()) Worker::stopAllWorkers(ctl());
    engine.reset();
  }

  void everyServersTasksAreInOneList() {
    QVERIFY(shown("tasklistTableView"));
    QVERIFY2(waitFor([&] { return shownPlaced() == hashesOf(a + b); }),
             qPrintable(QStringLiteral("%1 of 6 shown").arg(shownPlaced().size())));
    QVERIFY(shown("listTitle")->property("text").toString().startsWith("All Tasks ("));
  }

  void aBatchPauseFromTheMenuPausesOnTwoDaemons() {
    QVERIFY(click("searchButton"));
    QVERIFY(ctl().editMode);
    ctl().editModeSelect({{a[0].torrent.infoHash, "tr"}, {a[1].torrent.infoHash, "qb"}});
    QCOMPARE(shown("selectionCounter")->property("text").toString().left(2), QStringLiteral("2/"));
    QVERIFY(click("batchButton"));
    QVERIFY(waitFor(
        [&] { return shown(QStringLiteral("batchItem_%1").arg(int(BatchAction::pause))); }, 3000));
    QVERIFY(click(QStringLiteral("batchItem_%1").arg(int(BatchAction::pause))));
    QVERIFY(!ctl().editMode);
    QVERIFY(waitFor([&] { return d.trStatus(a[0].torrent.infoHash) == 0; }));
    QVERIFY(waitFor([&] { return qbStoppedState(d.qbState(a[1].torrent.infoHash)); }));
    // Nothing else was paused.
    QVERIFY(d.trStatus(b[0].torrent.infoHash) != 0);
    QVERIFY(!qbStoppedState(d.qbState(b[1].torrent.infoHash)));
    QCOMPARE(d.ariaState(a[2].gid), QStringLiteral("active"));
  }

  void theStatusFilterNarrowsTheList() {
    QVERIFY(filterBy(0, "filterEntry_0_paused"));
    const QSet<QString> paused{a[0].torrent.infoHash, a[1].torrent.infoHash};
    QVERIFY2(waitFor([&] { return shownPlaced() == paused; }),
             qPrintable(QStringList(shownPlaced().values()).join(", ")));
    QVERIFY(shown("filterSummary"));
  }

  void theServerTabNarrowsTheListToOneTracker() {
    // The SERVER tab lists tracker hosts; B's tasks announce to 127.0.0.2 on all three daemons.
    QVERIFY(filterBy(4, "filterEntry_4_127.0.0.2"));
    QCOMPARE(ctl().globalConfig.filter.trackers, QStringList{"127.0.0.2"});
    QVERIFY(ctl().globalConfig.filter.seletedStatus.isEmpty());
    QVERIFY2(waitFor([&] { return shownPlaced() == hashesOf(b); }),
             qPrintable(QStringList(shownPlaced().values()).join(", ")));
  }

  void aDrawerTapTakesOneServersTasksOutAndBack() {
    QVERIFY(click("filterButton"));
    QVERIFY(waitFor([&] { return sheetOpen(); }, 3000));
    QVERIFY(click("filterReset"));
    QVERIFY(click("filterRefresh"));
    QVERIFY(waitFor([&] { return !anySheet("visible"); }, 3000));
    QVERIFY(waitFor([&] { return shownPlaced() == hashesOf(a + b); }));

    QVERIFY(click("drawerButton"));
    QVERIFY(waitFor([&] { return shownAnywhere("nasTile_qb") != nullptr; }, 3000));
    QVERIFY(click("nasTile_qb"));
    QVERIFY(!ctl().nasList[1].enabled);
    const QSet<QString> others{a[0].torrent.infoHash, a[2].torrent.infoHash, b[0].torrent.infoHash,
                               b[2].torrent.infoHash};
    QVERIFY2(waitFor([&] { return shownPlaced() == others; }),
             qPrintable(QStringList(shownPlaced().values()).join(", ")));
    // Enabled again: a new worker logs in and its tasks come back.
    QVERIFY(click("nasTile_qb"));
    QVERIFY(ctl().nasList[1].enabled);
    QVERIFY2(waitFor([&] { return shownPlaced() == hashesOf(a + b); }),
             qPrintable(QStringList(shownPlaced().values()).join(", ")));
  }

  // The qBittorrent task the batch paused is listed paused (4.x "pausedUP", 5.x "stoppedUP"),
  // so its card offers to start it; the card's action starts it and then pauses it again.
  void aCardStartsAndPausesAQbittorrentTask() {
    const Placed& p = a[1];
    const auto status = [&] {
      const TaskModel* t = listed("qb", p.torrent.infoHash);
      return t ? t->status : TorrentStatus::unknown;
    };
    // The drawer of the test before is closed first: it covers the grid.
    if (shownAnywhere("nasTile_qb")) QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(waitFor([&] { return !shownAnywhere("nasTile_qb"); }, 3000));
    QVERIFY(waitFor([&] { return status() == TorrentStatus::pausedUP; }));
    QCOMPARE(swipeStartOrPause(p), QString());
    QVERIFY(waitFor([&] { return !qbStoppedState(d.qbState(p.torrent.infoHash)); }));
    QVERIFY(waitFor([&] {
      const TorrentStatus s = status();
      return s != TorrentStatus::pausedUP && s != TorrentStatus::unknown;
    }));
    QCOMPARE(swipeStartOrPause(p), QString());
    QVERIFY(waitFor([&] { return qbStoppedState(d.qbState(p.torrent.infoHash)); }));
    QVERIFY(waitFor([&] { return status() == TorrentStatus::pausedUP; }));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestTaskListDaemons test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_task_list_daemons.moc"
