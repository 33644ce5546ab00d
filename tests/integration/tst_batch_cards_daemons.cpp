// Batch actions of edit mode in the real window: the speed-limit, location and category cards
// are filled in through the window, and the workers carry the values to Transmission,
// qBittorrent and aria2, each result read back from the daemons themselves.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data/taskctl_task_list_clear.h"
#include "data/taskctl_worker.h"
#include "data_model/selected_task.h"
#include "data_model/selection_key.h"
#include "main_window_loader.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace testdata;

// Refers to the plugin by its class name so that the linker keeps it when it is linked statically;
// without the reference the window's QML module could not be found at run time.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {
struct Placed {
  QString server;  // the server's uuid in the state object
  TestTorrent torrent;
  QString gid;  // aria2 only
};

// Runs the event loop while it polls, so timers and network replies in this thread keep coming in.
// The condition is called many times and has to stand being repeated; the result is false once
// `ms` have passed.
bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
  return QTest::qWaitFor(condition, ms);
}
}  // namespace

// Qt Test runs the private slots in the order they are declared, on one shared set of tasks. Each
// test selects tasks, starts a batch action on the state object, fills in the card that opens in
// the window, and then polls the daemons, because the workers send the values some time after the
// card has closed.
class TestBatchCardsDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  WindowServices services_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  // Owned by engine_, so it must not be used after the engine is reset. It stays null when
  // initTestCase stops before the window is loaded.
  QQuickWindow* window_ = nullptr;
  // The tests rely on this order: index 0 is Transmission, 1 is qBittorrent and 2 is aria2.
  QList<Placed> tasks_;  // one on each daemon: tr, qb, aria2

  // The one state object that the window works on as well, which is why an action started here
  // opens a card there.
  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  // False while the object does not exist yet and also while it exists but has not finished
  // opening, so callers poll it.
  bool sheetOpened(const QString& name) {
    QObject* sheet = window_->findChild<QObject*>(name);
    return sheet && sheet->property("opened").toBool();
  }
  // Looks for the object itself, not for its visibility: a card that is merely hidden does not
  // count as gone.
  bool gone(const QString& name) { return !window_->findChild<QObject*>(name); }
  void click(const QString& name) {
    // Gives pending bindings and layout a moment to settle, so that the item is looked up and
    // clicked where it ends up.
    QTest::qWait(20);
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable(name));
    clickItem(window_, target);
  }
  // Key events go to the window, which hands them to the item with active focus; hence the click
  // and the focus check first. The text has to be Latin-1, since each character passes through
  // toLatin1.
  void type(const QString& field, const QString& text) {
    click(field);
    QVERIFY2(shown(field)->hasActiveFocus(), qPrintable(field));
    for (QChar c : text) QTest::keyClick(window_, c.toLatin1());
  }

  bool listed(const Placed& p) {
    for (const TaskPtr& t : ctl().tasksByNas.value(p.server)) {
      if (t->hash == p.torrent.infoHash) return true;
    }
    return false;
  }
  // Edit mode with `order` selected, qBittorrent's task first unless told otherwise.
  void select(const QList<Placed>& order) {
    // setEditMode is a toggle: this call leaves the mode, the one below enters it. The wait
    // between them needs the mode off, because edit mode holds back full task lists.
    if (ctl().editMode) ctl().setEditMode();
    for (const Placed& p : order) QVERIFY(waitFor([&] { return listed(p); }));
    ctl().setEditMode();
    QList<SelectedTask> chosen;
    // The outer loop follows `order`, so the selection keeps the caller's order whatever the order
    // of the server's list.
    for (const Placed& p : order) {
      for (const TaskPtr& t : ctl().tasksByNas.value(p.server)) {
        if (t->hash == p.torrent.infoHash) chosen.append(selectedTaskOf(*t));
      }
    }
    ctl().editModeSelect(chosen);
  }
  // `server` picks the daemon and also names the torrent, as in "cards-tr". When the torrent could
  // not be made, nothing is added and the caller reads the reason from torrent.error.
  Placed place(const DaemonFixture& fx, const QString& server) {
    Placed p;
    p.server = server;
    TorrentOptions options;
    options.fileSizes = {128 * 1024};
    p.torrent = makeSeedingTorrent(fx, tmp.path(), "cards-" + server, options);
    if (!p.torrent.ok()) return p;
    if (server == "tr") d.trAddTorrent(p.torrent);
    if (server == "qb") d.qbAddTorrent(p.torrent);
    if (server == "ar") p.gid = d.ariaAddTorrent(p.torrent, fx.downloadDir);
    return p;
  }
  // Points into nasList, so use it at once and do not keep it across a change of the list. Null
  // when no server has the uuid.
  const NasModel* nas(const QString& uuid) {
    for (const NasModel& n : ctl().nasList) {
      if (n.uuid == uuid) return &n;
    }
    return nullptr;
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    QVERIFY(tmp.isValid());
    tasks_ = {place(tr, "tr"), place(qb, "qb"), place(ar, "ar")};
    for (const Placed& p : tasks_) QVERIFY2(p.torrent.ok(), qPrintable(p.torrent.error));
    QVERIFY2(!tasks_[2].gid.isEmpty(), "aria2 did not add the torrent");

    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));

    // A short refresh interval, set before the workers start, lets the lists follow the daemons
    // well within the waits.
    ctl().globalConfig.refresh.duration = 1;
    ctl().nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                     serverFor(ar, "ar", NasType::aria2)};
    Worker::callWorker(ctl());
    QVERIFY(waitFor([&] {
      return std::all_of(ctl().nasList.begin(), ctl().nasList.end(),
                         [](const NasModel& n) { return n.tmp->loggedIn; });
    }));
    for (const Placed& p : tasks_)
      QVERIFY2(waitFor([&] { return listed(p); }), qPrintable(p.server));
  }

  void cleanupTestCase() {
    // Workers are started only after window_ is set, so a null window means there are none to
    // stop. They are stopped before the engine and its window go away.
    if (window_) Worker::stopAllWorkers(ctl());
    engine_.reset();
  }

  void speedLimitCard() {
    select(tasks_);
    GetIdsByHashes::batchAction(ctl(), BatchAction::speedLimit);
    QTRY_VERIFY(sheetOpened(QStringLiteral("speedLimitCard")));
    type(QStringLiteral("downloadInput"), QStringLiteral("300"));
    // One step is 100: the typed 300 drops to 200, and the untouched upload field rises to 100.
    click(QStringLiteral("downloadDown"));  // 200
    click(QStringLiteral("uploadUp"));      // 100
    click(QStringLiteral("speedLimitConfirm"));
    QTRY_VERIFY(gone(QStringLiteral("speedLimitCard")));
    QVERIFY(!ctl().editMode);
    QVERIFY(waitFor([&] {
      const QJsonObject t =
          d.trTorrent(tasks_[0].torrent.infoHash,
                      {"downloadLimit", "downloadLimited", "uploadLimit", "uploadLimited"});
      return t.value("downloadLimit").toInt() == 200 && t.value("downloadLimited").toBool() &&
             t.value("uploadLimit").toInt() == 100 && t.value("uploadLimited").toBool();
    }));
    // qBittorrent counts in bytes: 200 * 1024 = 204800 and 100 * 1024 = 102400. Transmission above
    // keeps the entered figures and needs its two "limited" flags as well.
    QVERIFY(waitFor([&] {
      const QJsonObject t = d.qbTorrent(tasks_[1].torrent.infoHash);
      return t.value("dl_limit").toInt() == 204800 && t.value("up_limit").toInt() == 102400;
    }));
    // aria2 reports option values as strings, in bytes.
    QVERIFY(waitFor([&] {
      const QJsonObject o = d.ariaOption(tasks_[2].gid);
      return o.value("max-download-limit").toString() == "204800" &&
             o.value("max-upload-limit").toString() == "102400";
    }));
  }

  void locationCard() {
    // aria2 moves only downloads that are paused.
    select(tasks_);
    GetIdsByHashes::batchAction(ctl(), BatchAction::pause);
    QVERIFY(waitFor([&] { return d.ariaState(tasks_[2].gid) == "paused"; }));
    const QString target = sharedFolder(d.tr, QStringLiteral("moved"));
    QVERIFY(!target.isEmpty());

    // The pause ended edit mode and with it the selection, so the tasks are selected again.
    select(tasks_);
    GetIdsByHashes::batchAction(ctl(), BatchAction::changeLocation);
    QTRY_VERIFY(sheetOpened(QStringLiteral("changeLocationCard")));
    QCOMPARE(shown(QStringLiteral("oldLocation"))->property("text").toString(), "EMPTY");
    type(QStringLiteral("newLocationField"), target);
    click(QStringLiteral("changeLocationButton"));
    QTRY_VERIFY(gone(QStringLiteral("changeLocationCard")));
    QVERIFY(waitFor([&] {
      return d.trTorrent(tasks_[0].torrent.infoHash, {"downloadDir"})
                 .value("downloadDir")
                 .toString() == target;
    }));
    QVERIFY(waitFor([&] {
      // cleanPath drops a trailing slash, which would otherwise make equal folders differ.
      return QDir::cleanPath(
                 d.qbTorrent(tasks_[1].torrent.infoHash).value("save_path").toString()) == target;
    }));
    QVERIFY(waitFor([&] { return d.ariaOption(tasks_[2].gid).value("dir").toString() == target; }));
    // Move was left on: the data went along.
    QVERIFY(waitFor([&] { return QFile::exists(target + "/" + tasks_[0].torrent.name); }));
    QVERIFY(waitFor([&] { return QFile::exists(target + "/" + tasks_[1].torrent.name); }));
  }

  void categoryCard() {
    // A fresh name for each run, since qBittorrent refuses to create a category that already
    // exists.
    const QString name = "cards-" + uniqueSuffix();
    QCOMPARE(d.qbPost("/api/v2/torrents/createCategory", "category=" + name.toUtf8()).status, 200);
    if (ctl().editMode) ctl().setEditMode();
    // The server's categories come with a full task list, which edit mode would hold back.
    TaskListClear::reloadTaskList(ctl(), QStringLiteral("qb"), true);
    // The card builds its rows from the state object, so the new category has to arrive there
    // before the card is opened.
    QVERIFY(waitFor([&] {
      for (const Category& c : nas("qb")->tmp->categories) {
        if (c.name == name) return true;
      }
      return false;
    }));
    // qBittorrent first: the card offers the categories of the selection's first server.
    select({tasks_[1], tasks_[0]});
    GetIdsByHashes::batchAction(ctl(), BatchAction::setCategory);
    QTRY_VERIFY(sheetOpened(QStringLiteral("changeCategoryCard")));
    QTRY_VERIFY(shown("categoryRow_" + name));
    click("categoryRow_" + name);
    QTRY_VERIFY(gone(QStringLiteral("changeCategoryCard")));
    QVERIFY(!ctl().editMode);
    QVERIFY(waitFor([&] {
      return d.qbTorrent(tasks_[1].torrent.infoHash).value("category").toString() == name;
    }));
  }
};

int main(int argc, char** argv) {
  // Created before the test object and therefore destroyed after it, so the application outlives
  // the window.
  QApplication app(argc, argv);
  TestBatchCardsDaemons test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_batch_cards_daemons.moc"
