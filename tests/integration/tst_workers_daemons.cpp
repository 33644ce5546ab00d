// The state object with one server per real daemon (Transmission, qBittorrent, aria2) and one
// worker each: the start and first data, a command with its result and its reload, and the stop
// of a worker when the user disables its server.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "data/taskctl_task_control.h"
#include "data/taskctl_task_list_clear.h"
#include "data/taskctl_worker.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

Q_DECLARE_METATYPE(TorrentStatus)

namespace {

// One downloading task on one daemon.
struct Placed {
  QString server;  // the server's uuid in the state object
  TestTorrent torrent;
  QString gid;  // aria2 only
};

// Longer than the whole test: every list after a worker's first poll comes from a reload.
constexpr qint64 pollSeconds = 3600;
constexpr int slowMs = 20000;

}  // namespace

class TestWorkersDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  std::unique_ptr<TaskCtlProvider> ctl;
  QList<Placed> placed;  // tr, qb, ar

  const NasModel* entry(const QString& uuid) const {
    for (const NasModel& n : ctl->nasList) {
      if (n.uuid == uuid) return &n;
    }
    return nullptr;
  }
  // The converted task of `p` in its server's list; none while it is not there.
  TaskPtr task(const Placed& p) const {
    for (const TaskPtr& t : ctl->tasksByNas.value(p.server)) {
      if (t->hash == p.torrent.infoHash) return t;
    }
    return nullptr;
  }
  // The status of that task as the program lists it, by name.
  QString listedStatus(const Placed& p) const {
    const TaskPtr t = task(p);
    return t ? QString::fromLatin1(torrentStatusNames.name(t->status)) : QStringLiteral("(absent)");
  }
  std::shared_ptr<WorkerHandle> handleOf(const QString& uuid) const {
    for (const WorkerModel& w : ctl->workers) {
      if (w.nas.uuid == uuid) return w.workerHandle;
    }
    return nullptr;
  }
  bool loggedIn(const QString& uuid) const {
    const NasModel* n = entry(uuid);
    return n && n->tmp->loggedIn;
  }
  // Not paused on the daemon, read past the program (queued counts: other tests may have left
  // downloads there).
  bool runsOnDaemon(const Placed& p) {
    if (p.server == "tr") return d.trStatus(p.torrent.infoHash) > 0;
    if (p.server == "qb") {
      const QString state = d.qbState(p.torrent.infoHash);
      return !state.isEmpty() && !qbStoppedState(state);
    }
    const QString state = d.ariaState(p.gid);
    return state == "active" || state == "waiting";
  }
  // Reloads the list of `p`'s server twice a second until `p` is listed with `status`.
  bool reloadedUntil(const Placed& p, const char* status) {
    QElapsedTimer clock;
    clock.start();
    qint64 nextReload = 0;
    const bool listed = QTest::qWaitFor(
        [&] {
          if (clock.elapsed() >= nextReload) {
            TaskListClear::reloadTaskList(*ctl, p.server, false);
            nextReload += 500;
          }
          return listedStatus(p) == QLatin1String(status);
        },
        slowMs);
    if (!listed) qWarning() << p.torrent.name << "listed as" << listedStatus(p) << "not" << status;
    return listed;
  }
  bool pausedOnDaemon(const Placed& p) {
    if (p.server == "tr") return d.trStatus(p.torrent.infoHash) == 0;
    if (p.server == "qb") {
      const QString state = d.qbState(p.torrent.infoHash);
      return qbStoppedState(state) && state.endsWith(QLatin1String("DL"));
    }
    return d.ariaState(p.gid) == "paused";
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    QVERIFY(tmp.isValid());
    // Without their data the tasks stay downloading, with no peers.
    for (const QString& server :
         {QStringLiteral("tr"), QStringLiteral("qb"), QStringLiteral("ar")}) {
      Placed p{server, makeDownloadingTorrent(tmp.path(), "workers-" + server), {}};
      QVERIFY2(p.torrent.ok(), qPrintable(p.torrent.error));
      if (server == "tr") QCOMPARE(d.trAddTorrent(p.torrent), QStringLiteral("success"));
      if (server == "qb") QCOMPARE(d.qbAddTorrent(p.torrent).body, QByteArray("Ok."));
      if (server == "ar") p.gid = d.ariaAddTorrent(p.torrent, tmp.filePath("aria2"));
      if (server == "ar") QVERIFY2(!p.gid.isEmpty(), "aria2 did not add the torrent");
      placed.append(p);
    }

    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->snackPresenter = &snacks;
    ctl->globalConfig.refresh.duration = pollSeconds;
    ctl->nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                    serverFor(ar, "ar", NasType::aria2)};
  }

  void cleanupTestCase() {
    if (ctl) Worker::stopAllWorkers(*ctl);
  }

  // Each server's worker logs in; its totals and its task list reach the state object.
  void threeWorkersLogInAndDeliver() {
    Worker::callWorker(*ctl);
    QCOMPARE(ctl->workers.size(), 3);
    for (const Placed& p : placed) {
      QTRY_VERIFY2_WITH_TIMEOUT(loggedIn(p.server), qPrintable(p.server), slowMs);
      QVERIFY(GetSenderByNas::getSenderByNas(*ctl, p.server).has_value());
      QTRY_VERIFY2_WITH_TIMEOUT(task(p), qPrintable(p.server + ": " + p.torrent.name), slowMs);
      QCOMPARE(task(p)->title, p.torrent.name);
      QCOMPARE(task(p)->nasUUID, p.server);
    }
    // The totals of each daemon: its download folder, and free space where it tells it.
    const QList<const DaemonFixture*> fixtures{&d.tr, &d.qb, &d.ar};
    for (qsizetype i = 0; i < placed.size(); ++i) {
      const QString uuid = placed[i].server;
      QTRY_COMPARE_WITH_TIMEOUT(QDir::cleanPath(entry(uuid)->tmp->defaultSavePath.value_or("")),
                                QDir::cleanPath(fixtures[i]->downloadDir), slowMs);
      if (uuid != "ar") QVERIFY2(entry(uuid)->tmp->size.free > 0, qPrintable(uuid));
      QVERIFY(entry(uuid)->tmp->message.err.isEmpty());
    }
  }

  void pauseReachesDaemonAndList_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<TorrentStatus>("paused");
    QTest::newRow("transmission") << 0 << TorrentStatus::paused;
    QTest::newRow("qbittorrent") << 1 << TorrentStatus::pausedDL;
    QTest::newRow("aria2") << 2 << TorrentStatus::paused;
  }
  // A pause through the command path: the daemon pauses the task, the user reads the success,
  // and the reload after it brings the new status, long before the next ordinary poll.
  void pauseReachesDaemonAndList() {
    QFETCH(int, index);
    QFETCH(TorrentStatus, paused);
    const QString pausedName = QString::fromLatin1(torrentStatusNames.name(paused));
    const Placed& p = placed[index];
    const QString title = p.server.toUpper();
    QTRY_VERIFY_WITH_TIMEOUT(task(p), slowMs);
    QTRY_VERIFY_WITH_TIMEOUT(runsOnDaemon(p), slowMs);
    QVERIFY(listedStatus(p) != pausedName);
    snacks.shown.clear();

    const Json pause{{"pause", true}};
    TaskControl::torrentSimpleActionWithType(*ctl, p.server, MissionType::pauseAndStart,
                                             {task(p)->uuid}, pause, pause, pause);
    QTRY_VERIFY_WITH_TIMEOUT(pausedOnDaemon(p), slowMs);
    QTRY_COMPARE_WITH_TIMEOUT(snacks.messages(), QStringList{title + ": SUCCESS"}, slowMs);
    QVERIFY(snacks.shown[0].options.green);
    QVERIFY(!snacks.shown[0].options.red);
    QVERIFY(snacks.shown[0].options.title.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(listedStatus(p), pausedName, slowMs);
  }

  // aria2 keeps "seeder" "true" on a seeding torrent that the user paused: the program lists it
  // paused, so that its card offers to resume it, and uploading again once it runs.
  void pausedAria2SeederIsPaused() {
    TestTorrent torrent = makeSeedingTorrent(d.ar, tmp.path(), "workers-ar-seed");
    QVERIFY2(torrent.ok(), qPrintable(torrent.error));
    const Placed p{QStringLiteral("ar"), torrent, d.ariaAddTorrent(torrent, d.ar.downloadDir)};
    QVERIFY2(!p.gid.isEmpty(), "aria2 did not add the torrent");
    QTRY_COMPARE_WITH_TIMEOUT(d.ariaStatus(p.gid).value("seeder").toString(), "true", slowMs);
    QVERIFY(reloadedUntil(p, "uploading"));

    const auto command = [&](bool pause) {
      const Json args{{"pause", pause}};
      TaskControl::torrentSimpleActionWithType(*ctl, p.server, MissionType::pauseAndStart,
                                               {task(p)->uuid}, args, args, args);
    };
    command(true);
    QTRY_COMPARE_WITH_TIMEOUT(d.ariaState(p.gid), QStringLiteral("paused"), slowMs);
    QCOMPARE(d.ariaStatus(p.gid).value("seeder").toString(), QStringLiteral("true"));
    QVERIFY(reloadedUntil(p, "paused"));

    command(false);
    QTRY_COMPARE_WITH_TIMEOUT(d.ariaState(p.gid), QStringLiteral("active"), slowMs);
    QVERIFY(reloadedUntil(p, "uploading"));
    d.ariaCall("aria2.remove", {p.gid});
  }

  void disablingStopsTheWorker_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("transmission") << 0;
    QTest::newRow("qbittorrent") << 1;
    QTest::newRow("aria2") << 2;
  }
  // Disabled by the user while it polls, a worker ends within a second and nothing of it
  // arrives any more, while the other servers go on delivering. Enabled again, the server gets a
  // new worker.
  void disablingStopsTheWorker() {
    QFETCH(int, index);
    const Placed& p = placed[index];
    const QString title = p.server.toUpper();
    QTRY_VERIFY_WITH_TIMEOUT(loggedIn(p.server) && task(p), slowMs);
    const std::shared_ptr<WorkerHandle> handle = handleOf(p.server);
    QVERIFY(handle);
    snacks.shown.clear();

    // A full poll asked for just before the stop, so that the stop meets a worker at work.
    TaskListClear::reloadTaskList(*ctl, p.server, true);
    QElapsedTimer clock;
    clock.start();
    ctl->nasEdit(entry(p.server)->copyWith(false));
    QVERIFY2(handle->wait(int(qMax<qint64>(0, 1000 - clock.elapsed()))),
             "the worker's thread did not end within a second");
    QVERIFY(!handleOf(p.server));
    QVERIFY(!GetSenderByNas::getSenderByNas(*ctl, p.server).has_value());
    QCOMPARE(snacks.messages(), QStringList{"Disabled configuration: " + title});
    QVERIFY(!snacks.shown[0].options.red && !snacks.shown[0].options.green);

    // The others deliver fresh lists a few times meanwhile; the disabled one stays as it was
    // left: a fresh runtime record and no list.
    const std::shared_ptr<TmpModel> fresh = entry(p.server)->tmp;
    QVERIFY(!fresh->loggedIn);
    QVERIFY(!ctl->tasksByNas.contains(p.server));
    QList<Placed> others;
    for (const Placed& o : placed) {
      if (o.server != p.server) others.append(o);
    }
    // Each list delivered is a list object of its own, though its records are those delivered
    // before where nothing changed; the last one is held, so that a new one cannot take its place.
    QHash<QString, QList<TaskPtr>> last;
    QHash<QString, int> delivered;
    for (const Placed& o : others) last.insert(o.server, ctl->tasksByNas.value(o.server));
    QElapsedTimer window;
    window.start();
    qint64 nextReload = 0;
    const bool othersDelivered = QTest::qWaitFor(
        [&] {
          // A full reload of each of the others twice a second.
          if (window.elapsed() >= nextReload) {
            for (const Placed& o : others) TaskListClear::reloadTaskList(*ctl, o.server, true);
            nextReload += 500;
          }
          bool all = true;
          for (const Placed& o : others) {
            const QList<TaskPtr> now = ctl->tasksByNas.value(o.server);
            if (!now.isEmpty() && now.constData() != last[o.server].constData()) {
              last[o.server] = now;
              ++delivered[o.server];
            }
            all = all && delivered.value(o.server) >= 3;
          }
          return all && window.elapsed() >= 3000;
        },
        slowMs);
    QVERIFY2(othersDelivered, qPrintable(QStringLiteral("lists delivered: %1 %2, %3 %4")
                                             .arg(others[0].server)
                                             .arg(delivered.value(others[0].server))
                                             .arg(others[1].server)
                                             .arg(delivered.value(others[1].server))));
    QCOMPARE(entry(p.server)->tmp, fresh);
    QVERIFY(!fresh->loggedIn);
    QVERIFY(!fresh->defaultSavePath.has_value());
    QVERIFY(!ctl->tasksByNas.contains(p.server));
    QCOMPARE(ctl->workers.size(), 2);

    // Enabled again: a new worker that logs in and lists the task.
    ctl->nasEdit(entry(p.server)->copyWith(true));
    QCOMPARE(ctl->workers.size(), 3);
    QVERIFY(handleOf(p.server) != handle);
    QTRY_VERIFY_WITH_TIMEOUT(loggedIn(p.server), slowMs);
    QTRY_VERIFY_WITH_TIMEOUT(task(p), slowMs);
  }
};

QTEST_GUILESS_MAIN(TestWorkersDaemons)
#include "tst_workers_daemons.moc"
