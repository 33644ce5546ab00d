// The detail screen's refresh cycle against daemons of its own, through the real workers: a
// three-file torrent on each kind shows its files and trackers, an aria2 HTTP download its
// server, a task removed on its server ends the cycle with one notice, a stopped daemon gives one
// red notice, and a closed cycle sends nothing more.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/task_detail_poll.h"
#include "data/taskctl.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "scripted_http_server.h"

#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

namespace {

/// A daemon started by the project's script in a state folder of this test, so that stopping
/// it touches no other test.
struct OwnDaemon {
  // Set at the top of start() and cleared by stop(), so a non-empty value means there may be a
  // daemon to stop.
  QString script;
  // Deleted with this object. Nothing stops the daemon at destruction, so stop() has to be called
  // first.
  QTemporaryDir state;
  DaemonFixture fx;

  // True only when the script ended by itself with code 0 within 90 seconds. A script that cannot
  // be launched, crashes or runs too long counts as failed. Its output goes straight to the test's
  // own output.
  bool run(const QString& action) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"),
            {QStringLiteral(MORVIK_SOURCE_DIR "/scripts/daemons/") + script, action, state.path()});
    return p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // The script name is stored before the script runs, so stop() still cleans up after a start that
  // failed halfway.
  bool start(const QString& name) {
    script = name + QStringLiteral(".sh");
    if (!state.isValid() || !run(QStringLiteral("start"))) return false;
    // The variable names this daemon's folder just while its fixture is loaded, then takes its
    // earlier value again, because the whole process shares the environment.
    const QByteArray shared = qgetenv("MORVIK_FIXTURE_STATE");
    qputenv("MORVIK_FIXTURE_STATE", state.path().toUtf8());
    fx = DaemonFixture::load(name);
    qputenv("MORVIK_FIXTURE_STATE", shared);
    return fx.ok();
  }
  // Clearing the name makes a second call do nothing. cleanupTestCase relies on that for the
  // daemons stoppedDaemonGivesOneNotice has already stopped.
  void stop() {
    if (!script.isEmpty()) run(QStringLiteral("stop"));
    script.clear();
  }
};

const QStringList kTrackers{closedTracker(), QStringLiteral("udp://127.0.0.1:6969/announce")};

// Keeps the order and gives a row without a host an empty string, so the size equals the number of
// rows.
QStringList hostsOf(const QList<TrackerModel>& trackers) {
  QStringList out;
  for (const TrackerModel& t : trackers) out << t.host;
  return out;
}

// Keeps what follows the last slash, so "folder/file1.bin" gives "file1.bin" and a name without a
// slash stays whole. Sorting makes the result independent of the daemon's file order.
QStringList fileNames(const TaskModel& t) {
  QStringList out;
  for (const FileStatModel& f : t.files) out << f.name.section(u'/', -1);
  out.sort();
  return out;
}

}  // namespace

class TestTaskDetailDaemons : public QObject {
  Q_OBJECT

  OwnDaemon trd, qbd, ard;
  DaemonAccess d;
  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  // Holds pointers to prefs, store and snacks. Members are destroyed in reverse order, so it must
  // stay declared after those three.
  std::unique_ptr<TaskCtlProvider> ctl;
  // Keyed by the short server names used throughout: "tr", "qb" and "ar".
  QHash<QString, TestTorrent> torrents;
  QString httpGid;
  QString largeFileUrl;

  // The first match in the server's current list, or null when nothing matches or the server has
  // no list yet.
  TaskPtr listed(const QString& server, const std::function<bool(const TaskModel&)>& match) {
    for (const TaskPtr& t : ctl->tasksByNas.value(server)) {
      if (match(*t)) return t;
    }
    return nullptr;
  }
  // Looks again for up to 20 seconds while the event loop runs, which lets the workers' answers
  // arrive in between. Null after that, so callers check the result before using it.
  TaskPtr waitListed(const QString& server, const std::function<bool(const TaskModel&)>& match) {
    TaskPtr found;
    if (!QTest::qWaitFor([&] { return (found = listed(server, match)) != nullptr; }, 20000))
      return nullptr;
    return found;
  }
  TaskPtr torrentTask(const QString& server) {
    const QString hash = torrents.value(server).infoHash;
    return waitListed(server, [&](const TaskModel& t) { return t.hash == hash; });
  }
  // Counts over the whole run, not per test. The title begins with the server's name, so just its
  // ending is compared. A test that runs after an expected error must compare with a count taken
  // earlier.
  int taskErrors() const {
    int n = 0;
    for (const auto& s : snacks.shown)
      n += s.options.red &&
           s.options.title.endsWith(QStringLiteral(": ") + S::current().detailTaskError());
    return n;
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_FIXTURE(web, "httpfiles");
    QVERIFY(tmp.isValid());
    QVERIFY(trd.start("transmission"));
    QVERIFY(qbd.start("qbittorrent"));
    QVERIFY(ard.start("aria2"));
    d.tr = trd.fx;
    d.qb = qbd.fx;
    d.ar = ard.fx;
    TorrentOptions three;
    three.fileSizes = {64 * 1024, 32 * 1024, 100};
    three.trackers = kTrackers;
    for (const auto& [server, fx] :
         {std::pair{QStringLiteral("tr"), &trd.fx}, std::pair{QStringLiteral("qb"), &qbd.fx},
          std::pair{QStringLiteral("ar"), &ard.fx}}) {
      // The server's key is part of the name, so the later check on file paths can tell one
      // daemon's torrent from another's.
      const TestTorrent t = makeSeedingTorrent(*fx, tmp.path(), "detail-" + server, three);
      QVERIFY2(t.ok(), qPrintable(t.error));
      torrents.insert(server, t);
    }
    QVERIFY(!d.trAddTorrent(torrents["tr"]).isEmpty());
    d.qbAddTorrent(torrents["qb"]);
    QVERIFY(!d.ariaAddTorrent(torrents["ar"], ard.fx.downloadDir).isEmpty());
    largeFileUrl = httpFileUrl(web, "large.bin");
    // At 4 KiB per second a minute moves just 240 KiB, which keeps the download running while the
    // tests look at it.
    httpGid = d.ariaCall("aria2.addUri",
                         {QJsonArray{largeFileUrl}, QJsonObject{{"max-download-limit", "4K"}}})
                  .toString();
    QVERIFY(!httpGid.isEmpty());

    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    // Notices are collected in a list here, so that tests can count them and read their texts.
    ctl->snackPresenter = &snacks;
    // Short refresh periods let the fixed waits of a few seconds in the tests below span several
    // cycles.
    ctl->globalConfig.refresh.duration = 1;
    ctl->globalConfig.refresh.durationInTaskDetail = 1;
    ctl->globalConfig.httpConf.timeout = 3;
    ctl->nasList = {serverFor(trd.fx, "tr", NasType::tr), serverFor(qbd.fx, "qb", NasType::qb),
                    serverFor(ard.fx, "ar", NasType::aria2)};
    Worker::callWorker(*ctl);
    // Both conditions must hold in the same check. The one on workers is also true for an empty
    // list, so the login check over the three servers is what prevents passing too early.
    QVERIFY(QTest::qWaitFor(
        [&] {
          return std::all_of(ctl->nasList.begin(), ctl->nasList.end(),
                             [](const NasModel& n) { return n.tmp->loggedIn; }) &&
                 std::all_of(ctl->workers.begin(), ctl->workers.end(),
                             [](const WorkerModel& w) { return w.sendPort.has_value(); });
        },
        20000));
  }

  void cleanupTestCase() {
    // The provider is null when initTestCase ended early, since this function runs even then.
    // Workers stop before the daemons, so none is left polling a server that is going away.
    if (ctl) Worker::stopAllWorkers(*ctl);
    trd.stop();
    qbd.stop();
    ard.stop();
  }

  void threeFilesAndTrackers_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("hosts");
    QTest::newRow("transmission") << "tr" << QStringList{closedTracker({}), "udp://127.0.0.1:6969"};
    // qBittorrent lists DHT, PeX and LSD first, as rows without a host.
    QTest::newRow("qbittorrent") << "qb"
                                 << QStringList{"", "", "", "udp://127.0.0.1:6969",
                                                closedTracker({})};
    // aria2 has no trackers answer: the torrent keeps those of its list entry.
    QTest::newRow("aria2") << "ar" << QStringList{"127.0.0.1", "127.0.0.1"};
  }
  void threeFilesAndTrackers() {
    QFETCH(QString, server);
    QFETCH(QStringList, hosts);
    const TaskPtr task = torrentTask(server);
    QVERIFY(task);
    TaskDetailPoll poll(*ctl, *task);
    QVERIFY(poll.hasWorker());
    poll.start();
    const QStringList names{"file1.bin", "file2.bin", "file3.bin"};
    // Waits for counts alone and leaves the contents to the comparisons below, which print both
    // sides when they differ. For qBittorrent the tracker count is five: three rows without a host
    // and the two real trackers.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   const TaskModel& t = poll.state().task;
                   return t.files.size() == 3 && hostsOf(t.trackers).size() == hosts.size();
                 },
                 15000),
             qPrintable(QString::number(poll.state().task.files.size())));
    // A reference into the poll's live state. No event loop runs after this point, so it cannot
    // change between the checks.
    const TaskModel& t = poll.state().task;
    QCOMPARE(fileNames(t), names);
    for (const FileStatModel& f : t.files) QVERIFY(f.name.contains(torrents[server].name));
    // Order matters for qBittorrent, because its first row is examined by position. For the other
    // two both lists are sorted, so any order passes.
    if (server == "qb") {
      QCOMPARE(hostsOf(t.trackers), hosts);
      QCOMPARE(t.trackers[0].announce, QStringLiteral("** [DHT] **"));
    } else {
      QStringList got = hostsOf(t.trackers);
      got.sort();
      QStringList want = hosts;
      want.sort();
      QCOMPARE(got, want);
    }
    QCOMPARE(t.title, task->title);
    // The speed history has its full length after a few seconds of polling, without waiting for 60
    // samples.
    QCOMPARE(poll.state().upSpeeds.size(), 60);
    // Comparing with zero works because Qt Test runs the slots in declaration order, and the tests
    // that stop a daemon come last.
    QCOMPARE(taskErrors(), 0);
  }

  // qBittorrent's tracker states as its trackers answer: one that answers works, one that keeps
  // the announce waiting is updating, one that refuses the connection does not work. Only the
  // working one counts as a successful announce.
  void qbittorrentTrackerStates() {
    // qBittorrent announces to a loopback tracker only under the path "/announce".
    ScriptedHttpServer working, hanging;
    // A bencoded success answer with an empty peer list. The interval of 1800 seconds keeps the
    // next regular announce well beyond the end of this test.
    working.setHandler([](const ScriptedRequest&) {
      return ScriptedResponse::text(200, "d8:intervali1800e5:peers0:e");
    });
    hanging.setHandler([](const ScriptedRequest&) { return ScriptedResponse::hang(); });
    TorrentOptions options;
    options.trackers = {working.url("/announce"), hanging.url("/announce"), closedTracker()};
    const TestTorrent torrent = makeSeedingTorrent(qbd.fx, tmp.path(), "tracker-states", options);
    QVERIFY2(torrent.ok(), qPrintable(torrent.error));
    d.qbAddTorrent(torrent);
    const TaskPtr task =
        waitListed("qb", [&](const TaskModel& t) { return t.hash == torrent.infoHash; });
    QVERIFY(task);
    TaskDetailPoll poll(*ctl, *task);
    poll.start();
    using State = std::pair<qint64, bool>;
    // Rows without a host are left out, so the DHT, PeX and LSD entries do not shift the three
    // real trackers.
    const auto states = [&] {
      QList<State> out;
      for (const TrackerModel& t : poll.state().task.trackers) {
        if (!t.host.isEmpty()) out << State{t.announceState, t.lastAnnounceSucceeded};
      }
      return out;
    };
    // In the order the trackers were given to the torrent: answering, hanging, refusing. The
    // numbers are qBittorrent's status codes for working, updating and not working.
    const QList<State> want{{2, true}, {3, false}, {4, false}};
    // The same pairs as text for the failure message; the wanted result would read "2 1, 3 0, 4
    // 0".
    const auto seen = [&] {
      QStringList out;
      for (const auto& [state, succeeded] : states())
        out << QStringLiteral("%1 %2").arg(state).arg(succeeded);
      return out.join(", ");
    };
    // The outcome is kept and verified only after the cleanup, because a failing QVERIFY2 returns
    // at once and would leave the torrent in qBittorrent.
    const bool reached = QTest::qWaitFor([&] { return states() == want; }, 30000);
    const QString last = seen();
    poll.close();
    // Running, the torrent would hold one of the queue's slots in the tests after this one.
    d.qbPost("/api/v2/torrents/delete", "deleteFiles=true&hashes=" + torrent.infoHash.toUtf8());
    QVERIFY2(reached, qPrintable(last));
  }

  void aria2HttpServerRow() {
    const TaskPtr task = waitListed("ar", [&](const TaskModel& t) { return t.gid == httpGid; });
    QVERIFY(task);
    // A download without a torrent carries this fixed text instead of an info hash, which is why
    // the task is looked up by its gid.
    QCOMPARE(task->hash, QStringLiteral("noHash"));
    TaskDetailPoll poll(*ctl, *task);
    // Checked before start(), so the kind must follow from the listed task alone, not from an
    // answer of the daemon.
    QVERIFY(poll.state().isHttp);
    poll.start();
    QVERIFY(QTest::qWaitFor([&] { return !poll.state().task.trackers.isEmpty(); }, 15000));
    // The tracker fields are reused for a web server: the host is its address, the announce field
    // holds the download's URL, and success means the server is in use.
    const TrackerModel& row = poll.state().task.trackers.first();
    QCOMPARE(row.host, QStringLiteral("127.0.0.1"));
    QVERIFY2(row.announce.endsWith("/large.bin"), qPrintable(row.announce));
    QVERIFY(row.lastAnnounceSucceeded);
    QCOMPARE(poll.state().task.files.size(), 1);
  }

  // A task removed on its server while its page is open: one notice says so, and only that;
  // nothing more is asked for it, the page keeps it as last seen, and the list drops it.
  void aTaskRemovedOnItsServer_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("http");
    QTest::newRow("transmission") << "tr" << false;
    QTest::newRow("qbittorrent") << "qb" << false;
    QTest::newRow("aria2 torrent") << "ar" << false;
    QTest::newRow("aria2 download") << "ar" << true;
  }
  void aTaskRemovedOnItsServer() {
    QFETCH(QString, server);
    QFETCH(bool, http);
    // A task of this test's own, removed below.
    const QString name = QStringLiteral("removed-") + QString::fromLatin1(QTest::currentDataTag());
    TestTorrent torrent;
    QString gid;
    if (http) {
      gid = d.ariaCall("aria2.addUri",
                       {QJsonArray{largeFileUrl}, QJsonObject{{"max-download-limit", "4K"}}})
                .toString();
      QVERIFY(!gid.isEmpty());
    } else {
      // The row's tag is cut at its first space, so "removed-aria2 torrent" names the torrent
      // "removed-aria2".
      torrent = makeSeedingTorrent(server == "tr"   ? trd.fx
                                   : server == "qb" ? qbd.fx
                                                    : ard.fx,
                                   tmp.path(), name.section(u' ', 0, 0));
      QVERIFY2(torrent.ok(), qPrintable(torrent.error));
      if (server == "tr") QCOMPARE(d.trAddTorrent(torrent), QStringLiteral("success"));
      if (server == "qb") d.qbAddTorrent(torrent);
      if (server == "ar") QVERIFY(!(gid = d.ariaAddTorrent(torrent, ard.fx.downloadDir)).isEmpty());
    }
    // aria2 tasks are matched by gid because one of its two rows is a download without an info
    // hash. The captures are references, so this must be called only after the task has been
    // added.
    const auto isIt = [&](const TaskModel& t) {
      return server == "ar" ? t.gid == gid : t.hash == torrent.infoHash;
    };
    const TaskPtr task = waitListed(server, isIt);
    QVERIFY(task);
    TaskDetailPoll poll(*ctl, *task);
    // Both spies are attached before start(), so that no signal of the first cycle is missed.
    QSignalSpy changes(&poll, &TaskDetailPoll::taskChanged);
    QSignalSpy gone(&poll, &TaskDetailPoll::goneFromServer);
    poll.start();
    // One completed update shows that the cycle was running before the task is removed, and fills
    // in the title compared at the end.
    QVERIFY(changes.wait(10000));
    const QString title = poll.state().task.title;
    // Notices of earlier tests stay in the list, so new ones are those from this index on.
    const qsizetype shown = snacks.shown.size();

    if (server == "tr") {
      const int id = d.trTorrent(torrent.infoHash, {"id"}).value("id").toInt();
      d.trCall("torrent-remove", {{"ids", QJsonArray{id}}, {"delete-local-data", true}});
    } else if (server == "qb") {
      d.qbPost("/api/v2/torrents/delete", "deleteFiles=true&hashes=" + torrent.infoHash.toUtf8());
    } else {
      // Removed with its result: aria2 then knows no download of that gid.
      d.ariaCall("aria2.forceRemove", {gid});
      // aria2 drops a result only once the download has really stopped, which can be some time
      // after forceRemove returns. The call is therefore repeated until it answers "OK".
      QVERIFY(QTest::qWaitFor(
          [&] { return d.ariaCall("aria2.removeDownloadResult", {gid}).toString() == "OK"; },
          10000));
    }
    QVERIFY(gone.wait(15000));
    QList<RecordingSnacks::Shown> after = snacks.shown.mid(shown);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().message,
             server.toUpper() + QStringLiteral(": This task is no longer on the server."));
    QVERIFY(after.first().options.red);
    QVERIFY(poll.gone());
    // The cycle has ended by itself, without close(), and no request is still waiting for an
    // answer.
    QVERIFY(!poll.alive());
    QVERIFY(!poll.outstanding());
    QCOMPARE(poll.state().task.title, title);
    // Time for several more cycles, had the polling gone on. Neither a second signal nor another
    // notice may appear.
    QTest::qWait(3000);
    QCOMPARE(gone.size(), 1);
    QCOMPARE(snacks.shown.size(), shown + 1);
    // The list is refreshed by the server's worker on its own schedule, so it may lose the task
    // later than the page does.
    QVERIFY(QTest::qWaitFor([&] { return listed(server, isIt) == nullptr; }, 20000));
  }

  void closingStopsTheRequests() {
    const TaskPtr task = torrentTask("qb");
    QVERIFY(task);
    // Counted before the poll exists, so an equal count after close() shows that the poll gave
    // back the ports it opened.
    const int portsBefore = PortHub::instance().openCount();
    TaskDetailPoll poll(*ctl, *task);
    QSignalSpy changes(&poll, &TaskDetailPoll::taskChanged);
    poll.start();
    QVERIFY(changes.wait(10000));
    poll.close();
    QCOMPARE(PortHub::instance().openCount(), portsBefore);
    // Discards the updates received while open; whatever is counted after the wait came after
    // close().
    changes.clear();
    QTest::qWait(3000);
    QCOMPARE(changes.size(), 0);
    QVERIFY(!poll.outstanding());
  }

  // These rows stop their daemons for good, so this test must remain the last one that needs them.
  void stoppedDaemonGivesOneNotice_data() {
    QTest::addColumn<QString>("server");
    QTest::newRow("qbittorrent") << "qb";
    QTest::newRow("transmission") << "tr";
  }
  void stoppedDaemonGivesOneNotice() {
    QFETCH(QString, server);
    const TaskPtr task = torrentTask(server);
    QVERIFY(task);
    TaskDetailPoll poll(*ctl, *task);
    QSignalSpy changes(&poll, &TaskDetailPoll::taskChanged);
    poll.start();
    QVERIFY(changes.wait(10000));
    // The first row leaves its notice in the list, so the second has to count from here and not
    // from zero.
    const int before = taskErrors();
    (server == "qb" ? qbd : trd).stop();
    // Several cycles with every request refused: one notice.
    QVERIFY(QTest::qWaitFor([&] { return taskErrors() > before; }, 15000));
    QTest::qWait(5000);
    QCOMPARE(taskErrors(), before + 1);
    // It names the server and the reason before SHOW MORE.
    const RecordingSnacks::Shown& notice = snacks.shown.last();
    // The whole title is compared here, for example "QB: " and the error text, while taskErrors()
    // looks at its ending alone.
    QCOMPARE(notice.options.title,
             server.toUpper() + QStringLiteral(": ") + S::current().detailTaskError());
    QCOMPARE(notice.options.lead, QStringLiteral("Connection refused."));
    // Failed requests must not empty the page: the three files from the last good answer are still
    // there.
    const TaskModel kept = poll.state().task;
    QCOMPARE(kept.files.size(), 3);
  }
};

// Runs with a QCoreApplication, so no display is needed, yet there is an event loop for the
// timers, signals and processes used above.
QTEST_GUILESS_MAIN(TestTaskDetailDaemons)
#include "tst_task_detail_daemons.moc"
