// Daemons that go away while the program polls them, each through a worker of the state object
// (the program as the user runs it, in one process): a qBittorrent daemon restarted mid-session,
// one whose password was changed, Transmission restarted with its tasks numbered afresh, and
// Transmission and aria2 killed and started again. Each
// daemon is a fixture of its own ("*_outage"), so stopping it disturbs no other test.
#include "counting_proxy.h"
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_task_list_clear.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "qb_test_support.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

namespace {

constexpr int pollMs = 1000;
constexpr int slowMs = 30000;

// Runs `down` or `up` of a fixture script; `up` returns once the daemon answers again (asked
// with `newPassword` when it was changed).
QString runFixtureScript(const QString& script, const QString& command, const QString& profile,
                         bool kill = false, const QString& newPassword = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (kill) env.insert(QStringLiteral("MORVIK_FIXTURE_KILL"), QStringLiteral("1"));
  if (!newPassword.isEmpty()) env.insert(QStringLiteral("MORVIK_FIXTURE_PASSWORD"), newPassword);
  // Transmission killed with SIGKILL takes several seconds to take its port again.
  env.insert(QStringLiteral("MORVIK_FIXTURE_DEADLINE"), QStringLiteral("60"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("bash"), {QStringLiteral(MORVIK_SOURCE_DIR "/scripts/daemons/") + script,
                                   command, DaemonFixture::stateDir(), profile});
  if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    return script + u' ' + command + QStringLiteral(" failed: ") +
           QString::fromLocal8Bit(p.readAll());
  }
  return {};
}

}  // namespace

class TestDaemonOutages : public QObject {
  Q_OBJECT

  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;

  std::unique_ptr<TaskCtlProvider> newState(const QList<NasModel>& servers,
                                            int intervalMs = pollMs) {
    auto ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->globalConfig.refresh.duration = intervalMs / 1000;
    ctl->globalConfig.userLang = UserLang::en;
    ctl->nasList = servers;
    return ctl;
  }
  static const NasModel* entry(const TaskCtlProvider& ctl, const QString& uuid) {
    for (const NasModel& n : ctl.nasList) {
      if (n.uuid == uuid) return &n;
    }
    return nullptr;
  }
  static QString errorOf(const TaskCtlProvider& ctl, const QString& uuid) {
    const NasModel* n = entry(ctl, uuid);
    return n ? n->tmp->message.err : QStringLiteral("(no server)");
  }
  static TaskPtr task(const TaskCtlProvider& ctl, const QString& uuid, const QString& hash) {
    for (const TaskPtr& t : ctl.tasksByNas.value(uuid)) {
      if (t->hash == hash) return t;
    }
    return nullptr;
  }
  /// The tasks as "id hash", sorted: as the program shows them, and as the daemon holds them.
  static QStringList shownTasks(const TaskCtlProvider& ctl) {
    QStringList out;
    for (const TaskPtr& t : ctl.shownTasks) out << QString::number(t->id) + u' ' + t->hash;
    out.sort();
    return out;
  }
  static QStringList daemonTasks(DaemonAccess& d) {
    QStringList out;
    const QJsonArray torrents =
        d.trCall("torrent-get", {{"fields", QJsonArray{"id", "hashString"}}})
            .value("arguments")
            .toObject()
            .value("torrents")
            .toArray();
    for (const QJsonValue& t : torrents) {
      out << QString::number(t["id"].toInteger()) + u' ' + t["hashString"].toString();
    }
    out.sort();
    return out;
  }

 private slots:
  void initTestCase() { QVERIFY(tmp.isValid()); }

  // The daemon restarts: the old session is refused, the worker logs in again by itself, the
  // list is back within three poll intervals, and the outage shows on the server meanwhile.
  void qbittorrentRestartedMidSession() {
    MORVIK_REQUIRE_FIXTURE(fx, "qbittorrent_outage");
    DaemonAccess d;
    d.qb = fx;
    const TestTorrent t = makeDownloadingTorrent(tmp.path(), "outage-qb");
    QVERIFY2(t.ok(), qPrintable(t.error));
    QCOMPARE(d.qbAddTorrent(t).body, QByteArray("Ok."));
    // Two seconds between polls: three of them leave room for a loaded machine.
    const int interval = 2000;
    auto ctl = newState({serverFor(fx, "qb", NasType::qb)}, interval);
    Worker::callWorker(*ctl);
    QTRY_VERIFY_WITH_TIMEOUT(task(*ctl, "qb", t.infoHash), slowMs);

    QCOMPARE(runFixtureScript("qbittorrent.sh", "down", "outage"), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!errorOf(*ctl, "qb").isEmpty(), slowMs);
    QTest::qWait(interval);
    const TaskPtr before = task(*ctl, "qb", t.infoHash);

    QCOMPARE(runFixtureScript("qbittorrent.sh", "up", "outage"), QString());
    QElapsedTimer sinceUp;
    sinceUp.start();
    QTRY_VERIFY_WITH_TIMEOUT(task(*ctl, "qb", t.infoHash) != before, slowMs);
    qInfo() << "the list came back" << sinceUp.elapsed() << "ms after the daemon answered";
    QVERIFY2(sinceUp.elapsed() <= 3 * interval,
             qPrintable(QStringLiteral("the list came back after %1 ms").arg(sinceUp.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(errorOf(*ctl, "qb"), QString(), interval);
    QVERIFY(entry(*ctl, "qb")->tmp->loggedIn);
    Worker::stopAllWorkers(*ctl);
  }

  // The password was changed on the daemon, which then dropped its sessions: the worker tries
  // no more logins than allowed (fewer than the daemon's ban needs), then shows the
  // authentication message and sends nothing more.
  void qbittorrentPasswordChanged() {
    MORVIK_REQUIRE_FIXTURE(fx, "qbittorrent_outage");
    CountingProxy proxy(quint16(QUrl(fx.url).port()));
    NasModel server = serverFor(fx, "qb", NasType::qb);
    server.url = proxy.url();
    auto ctl = newState({server});
    Worker::callWorker(*ctl);
    QTRY_VERIFY_WITH_TIMEOUT(ctl->tasksByNas.contains("qb"), slowMs);

    qbtest::Probe probe;
    QVERIFY(probe.login(fx));
    const QString newPassword = "changed-" + uniqueSuffix();
    const HttpResult changed =
        probe.send("/api/v2/app/setPreferences",
                   {FormField("json", "{\"web_ui_password\":\"" + newPassword + "\"}")});
    QVERIFY2(!changed.failed(), qPrintable(changed.error ? changed.error->message : ""));
    QCOMPARE(runFixtureScript("qbittorrent.sh", "down", "outage"), QString());
    QCOMPARE(runFixtureScript("qbittorrent.sh", "up", "outage", false, newPassword), QString());
    const int loginsBefore = proxy.count("POST", "/api/v2/auth/login");

    const QString refusal = S::forLanguage(UserLang::en)
                                .loginRefusedTooMany(ctl->globalConfig.httpConf.maxLoginRetry + 1);
    QTRY_COMPARE_WITH_TIMEOUT(errorOf(*ctl, "qb"), refusal, slowMs);
    QVERIFY(!entry(*ctl, "qb")->tmp->loggedIn);
    const int failedLogins = proxy.count("POST", "/api/v2/auth/login") - loginsBefore;
    QCOMPARE(failedLogins, int(ctl->globalConfig.httpConf.maxLoginRetry) + 1);
    QVERIFY(failedLogins < fx.value("MAX_FAIL_COUNT").toInt());

    const qsizetype requests = proxy.requests.size();
    QTest::qWait(3 * pollMs);
    QCOMPARE(proxy.requests.size(), requests);
    Worker::stopAllWorkers(*ctl);
  }

  // Transmission numbers its tasks afresh when it starts: after a task was removed the others
  // change ids. Restarted between two polls (no poll fails), the next ordinary poll shows the
  // daemon's tasks under their new ids, and no ghost of the old numbering.
  void transmissionRestartedWithOtherIds() {
    MORVIK_REQUIRE_FIXTURE(fx, "transmission_outage");
    DaemonAccess d;
    d.tr = fx;
    for (const char* name : {"renumbered-1", "renumbered-2", "renumbered-3"}) {
      const TestTorrent t = makeDownloadingTorrent(tmp.path(), name);
      QVERIFY2(t.ok(), qPrintable(t.error));
      QCOMPARE(d.trAddTorrent(t), QStringLiteral("success"));
    }
    // Polls only when asked: none runs while the daemon is down.
    auto ctl = newState({serverFor(fx, "srv", NasType::tr)}, 3600 * 1000);
    Worker::callWorker(*ctl);
    QTRY_COMPARE_WITH_TIMEOUT(shownTasks(*ctl), daemonTasks(d), slowMs);
    const QStringList before = daemonTasks(d);
    QVERIFY(before.size() >= 3);

    // The lowest id goes: every other task gets a lower one at the restart.
    qint64 lowest = std::numeric_limits<qint64>::max();
    for (const QString& t : before) lowest = std::min(lowest, t.section(u' ', 0, 0).toLongLong());
    d.trCall("torrent-remove", {{"ids", QJsonArray{lowest}}});
    const auto reloadedUntil = [&](const QStringList& expected) {
      QElapsedTimer clock;
      clock.start();
      qint64 next = 0;
      return QTest::qWaitFor(
          [&] {
            if (clock.elapsed() >= next) {
              TaskListClear::reloadTaskList(*ctl, "srv", false);
              next += 500;
            }
            return shownTasks(*ctl) == expected;
          },
          slowMs);
    };
    QVERIFY(reloadedUntil(daemonTasks(d)));

    QCOMPARE(runFixtureScript("transmission.sh", "down", "outage"), QString());
    QCOMPARE(runFixtureScript("transmission.sh", "up", "outage"), QString());
    // Transmission 3.00 answers before it has loaded its torrents.
    QTRY_COMPARE_WITH_TIMEOUT(daemonTasks(d).size(), before.size() - 1, slowMs);
    const QStringList after = daemonTasks(d);
    QVERIFY2(reloadedUntil(after),
             qPrintable("shown: " + shownTasks(*ctl).join(", ") + "; daemon: " + after.join(", ")));
    QCOMPARE(ctl->listTitle, QStringLiteral("All Tasks (%1)").arg(after.size()));
    Worker::stopAllWorkers(*ctl);
  }

  // Killed and started again: the list comes back and the error text clears.
  void killedAndRestarted_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("script");
    QTest::addColumn<NasType>("type");
    QTest::newRow("transmission") << "transmission_outage"
                                  << "transmission.sh" << NasType::tr;
    QTest::newRow("aria2") << "aria2_outage"
                           << "aria2.sh" << NasType::aria2;
  }
  void killedAndRestarted() {
    QFETCH(QString, fixture);
    QFETCH(QString, script);
    QFETCH(NasType, type);
    MORVIK_REQUIRE_FIXTURE(fx, fixture);
    auto ctl = newState({serverFor(fx, "srv", type)});
    Worker::callWorker(*ctl);
    QTRY_VERIFY_WITH_TIMEOUT(ctl->tasksByNas.contains("srv"), slowMs);

    QCOMPARE(runFixtureScript(script, "down", "outage", true), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!errorOf(*ctl, "srv").isEmpty(), slowMs);
    QCOMPARE(runFixtureScript(script, "up", "outage"), QString());

    // A task added after the restart shows that lists arrive again.
    DaemonAccess d;
    d.tr = fx;
    d.ar = fx;
    const TestTorrent t = makeDownloadingTorrent(tmp.path(), "outage-" + fixture);
    QVERIFY2(t.ok(), qPrintable(t.error));
    if (type == NasType::tr) QCOMPARE(d.trAddTorrent(t), QStringLiteral("success"));
    if (type == NasType::aria2) QVERIFY(!d.ariaAddTorrent(t, tmp.filePath("aria2")).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(task(*ctl, "srv", t.infoHash), slowMs);
    QTRY_COMPARE_WITH_TIMEOUT(errorOf(*ctl, "srv"), QString(), slowMs);
    QVERIFY(entry(*ctl, "srv")->tmp->loggedIn);
    Worker::stopAllWorkers(*ctl);
  }
};

QTEST_GUILESS_MAIN(TestDaemonOutages)
#include "tst_daemon_outages.moc"
