// The task settings tabs of the detail screen against the real daemons, through the state
// object, the workers and the clients: each tab is filled from a detail reply of one task, as
// the screen's refresh cycle gets it, saved, and the daemon's own answer read back. And every
// command of every kind, to a daemon that answers and to one stopped with SIGSTOP.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/task_detail_poll.h"
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data/taskctl_worker.h"
#include "data_model/selection_key.h"
#include "fake_dialogs.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "view/profile/speed_limit_model.h"
#include "view/task/task_detail/task_aria2_config_model.h"
#include "view/task/task_detail/task_qb_config_model.h"
#include "view/task/task_detail/task_tr_config_model.h"
#include "view/task/task_grid_actions.h"
#include "view/task/task_grid_model.h"
#include "view/task/task_grid_rules.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace testdata;

namespace {

constexpr int slowMs = 30000;
/// The request time-out of the workers: a stopped daemon's requests fail after it.
constexpr int timeoutSeconds = 3;

/// A daemon stopped with SIGSTOP while this lives: it takes connections and answers nothing.
class Stopped {
 public:
  explicit Stopped(qint64 pid) : pid_(pid) {
    if (pid_ > 0) ::kill(pid_t(pid_), SIGSTOP);
  }
  ~Stopped() {
    if (pid_ > 0) ::kill(pid_t(pid_), SIGCONT);
  }
  Stopped(const Stopped&) = delete;
  Stopped& operator=(const Stopped&) = delete;

 private:
  qint64 pid_;
};

bool waitFor(const std::function<bool()>& condition, int ms = slowMs) {
  return QTest::qWaitFor(condition, ms);
}

}  // namespace

class TestTaskConfigDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  FakeDialogs dialogs;
  std::unique_ptr<TaskCtlProvider> ctl;
  TestTorrent trTorrent, qbTorrent, arTorrent;
  QString gid;

  /// The task as the list holds it; none while it is not listed.
  std::optional<TaskModel> listed(const QString& server, const QString& hash) const {
    for (const TaskPtr& t : ctl->tasksByNas.value(server)) {
      if (t->hash == hash) return *t;
    }
    return std::nullopt;
  }
  TaskModel task(const QString& server, const QString& hash) const {
    std::optional<TaskModel> t;
    (void)waitFor([&] { return (t = listed(server, hash)).has_value(); });
    return t.value_or(TaskModel{});
  }
  /// Fills the settings tab of the task's kind from `detail` and saves it.
  void saveTab(NasType kind, const TaskModel& detail) {
    std::unique_ptr<TaskConfigModel> tab;
    if (kind == NasType::tr) tab = std::make_unique<TaskTrConfigModel>(ctl.get(), nullptr);
    if (kind == NasType::qb) tab = std::make_unique<TaskQbConfigModel>(ctl.get(), nullptr);
    if (kind == NasType::aria2) tab = std::make_unique<TaskAria2ConfigModel>(ctl.get(), nullptr);
    tab->setTask(detail);
    tab->save();
  }
  /// Saves the server's global speed-limit page as it opens.
  void saveGlobalLimits(const QString& server) {
    SpeedLimitModel page(ctl.get(), nullptr);
    page.setNasUuid(server);
    page.save();
  }
  /// Sets "no limit" on the one task through the batch menu's speed-limit sheet.
  void saveBatchLimit(const QString& server, const QString& key) {
    ctl->selection = {};
    ctl->selection.insert(server, {key});
    ctl->editMode = true;
    GetIdsByHashes::batchAction(*ctl, BatchAction::speedLimit);
    dialogs.close<SpeedLimitChoice>(SpeedLimitChoice{0, 0});
  }

  bool red() const {
    return std::any_of(snacks.shown.cbegin(), snacks.shown.cend(),
                       [](const RecordingSnacks::Shown& s) { return s.options.red; });
  }

  QJsonObject trLimits() {
    return d.trTorrent(trTorrent.infoHash, {"downloadLimit", "downloadLimited", "uploadLimit",
                                            "uploadLimited", "seedRatioLimit", "seedRatioMode",
                                            "seedIdleLimit", "seedIdleMode", "peer-limit"});
  }
  /// The task as the detail screen holds it after its first detail reply, read by the screen's
  /// own refresh cycle through the worker.
  TaskModel detailOf(const QString& server, const QString& hash) {
    TaskDetailPoll poll(*ctl, task(server, hash));
    QSignalSpy replied(&poll, &TaskDetailPoll::taskChanged);
    poll.start();
    if (!waitFor([&] { return !replied.isEmpty(); })) qWarning() << "no detail reply" << server;
    poll.close();
    return poll.state().task;
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    QVERIFY(tmp.isValid());
    trTorrent = makeSeedingTorrent(tr, tmp.path(), "config-tr");
    qbTorrent = makeSeedingTorrent(qb, tmp.path(), "config-qb");
    arTorrent = makeSeedingTorrent(ar, tmp.path(), "config-ar");
    for (const TestTorrent* t : {&trTorrent, &qbTorrent, &arTorrent})
      QVERIFY2(t->ok(), qPrintable(t->error));
    QCOMPARE(d.trAddTorrent(trTorrent), QStringLiteral("success"));
    d.qbAddTorrent(qbTorrent);
    gid = d.ariaAddTorrent(arTorrent, ar.downloadDir);
    QVERIFY(!gid.isEmpty());

    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->snackPresenter = &snacks;
    ctl->globalConfig.refresh.duration = 1;
    ctl->globalConfig.httpConf.timeout = timeoutSeconds;
    ctl->dialogs = &dialogs;
    ctl->nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                    serverFor(ar, "ar", NasType::aria2)};
    Worker::callWorker(*ctl);
    QVERIFY(waitFor([&] {
      return listed("tr", trTorrent.infoHash) && listed("qb", qbTorrent.infoHash) &&
             listed("ar", arTorrent.infoHash);
    }));
  }

  void cleanupTestCase() {
    if (ctl) Worker::stopAllWorkers(*ctl);
  }

  void qbittorrentLimitToAndByGlobal() {
    TaskQbConfigModel tab(ctl.get(), nullptr);
    tab.setTask(detailOf("qb", qbTorrent.infoHash));
    // A new torrent follows the global share limits.
    QCOMPARE(tab.shareLimitMode(), -2);
    tab.setDl("100");
    tab.setUp("200");
    tab.setShareLimitMode(0);
    tab.setRatio("1.5");
    tab.setTime("30");
    snacks.shown.clear();
    tab.save();
    QVERIFY(waitFor([&] { return !snacks.shown.isEmpty(); }));
    QCOMPARE(snacks.messages(), QStringList{"QB: SUCCESS"});
    QVERIFY(waitFor([&] {
      const QJsonObject t = d.qbTorrent(qbTorrent.infoHash);
      return t.value("dl_limit").toInt() == 100 * 1024 &&
             t.value("up_limit").toInt() == 200 * 1024 &&
             t.value("ratio_limit").toDouble() == 1.5 &&
             t.value("seeding_time_limit").toInt() == 30;
    }));
    // From 4.6 the inactive seeding limit is required too; the tab leaves it global.
    const QJsonObject limits = d.qbTorrent(qbTorrent.infoHash);
    if (limits.contains("inactive_seeding_time_limit"))
      QCOMPARE(limits.value("inactive_seeding_time_limit").toInt(), -2);

    // A tab filled from the new limits shows them, and an unchanged Save keeps 1.5.
    TaskQbConfigModel again(ctl.get(), nullptr);
    again.setTask(detailOf("qb", qbTorrent.infoHash));
    QCOMPARE((QStringList{again.dl(), again.up(), again.ratio(), again.time()}),
             (QStringList{"100", "200", "1.5", "30"}));
    QCOMPARE(again.shareLimitMode(), 0);
    again.save();
    QTest::qWait(1500);
    QCOMPARE(d.qbTorrent(qbTorrent.infoHash).value("ratio_limit").toDouble(), 1.5);

    // "Set 0 for no limit": the daemon gets its no limit (-1), not its 0 that stops seeding,
    // and the tab reads it back as it was typed.
    again.setRatio("0");
    again.save();
    QVERIFY(waitFor([&] {
      const QJsonObject t = d.qbTorrent(qbTorrent.infoHash);
      return t.value("ratio_limit").toDouble() == -1 && t.value("seeding_time_limit").toInt() == 30;
    }));
    TaskQbConfigModel noRatio(ctl.get(), nullptr);
    noRatio.setTask(detailOf("qb", qbTorrent.infoHash));
    QCOMPARE((QStringList{noRatio.ratio(), noRatio.time()}), (QStringList{"0", "30"}));
    QCOMPARE(noRatio.shareLimitMode(), 0);

    again.setShareLimitMode(-2);
    again.setDl("0");
    again.setUp("0");
    again.save();
    QVERIFY(waitFor([&] {
      const QJsonObject t = d.qbTorrent(qbTorrent.infoHash);
      return t.value("ratio_limit").toDouble() == -2 &&
             t.value("seeding_time_limit").toInt() == -2 && t.value("dl_limit").toInt() == 0;
    }));
    QCOMPARE((QStringList{again.ratio(), again.time()}), (QStringList{"0", "0"}));

    // The global ratio beside a seeding time of its own: an unchanged Save sends both back.
    d.qbPost("/api/v2/torrents/setShareLimits",
             "hashes=" + qbTorrent.infoHash.toUtf8() +
                 "&ratioLimit=-2&seedingTimeLimit=45&inactiveSeedingTimeLimit=-2");
    QVERIFY(waitFor(
        [&] { return d.qbTorrent(qbTorrent.infoHash).value("seeding_time_limit").toInt() == 45; }));
    TaskQbConfigModel mixed(ctl.get(), nullptr);
    mixed.setTask(detailOf("qb", qbTorrent.infoHash));
    QCOMPARE(mixed.shareLimitMode(), 0);
    mixed.save();
    QTest::qWait(1500);
    const QJsonObject kept = d.qbTorrent(qbTorrent.infoHash);
    QCOMPARE(kept.value("ratio_limit").toDouble(), -2.0);
    QCOMPARE(kept.value("seeding_time_limit").toInt(), 45);
  }

  void transmissionKeepsAFractionalRatio() {
    // The daemon already holds a ratio of 1.5 that the user does not touch.
    const QJsonObject set =
        d.trCall("torrent-set", {{"ids", QJsonArray{trTorrent.infoHash}}, {"seedRatioLimit", 1.5}});
    QCOMPARE(set.value("result").toString(), QStringLiteral("success"));
    TaskTrConfigModel tab(ctl.get(), nullptr);
    tab.setTask(detailOf("tr", trTorrent.infoHash));
    QCOMPARE(tab.ratio(), QStringLiteral("1.5"));
    QVERIFY(tab.connections() != QStringLiteral("0"));
    const QString peers = tab.connections();
    tab.setDl("500");
    tab.setDownloadLimited(true);
    while (tab.seedRatioMode() != 1) tab.cycleRatioMode();
    snacks.shown.clear();
    tab.save();
    QVERIFY(waitFor([&] { return snacks.messages().contains("TR: SUCCESS"); }));
    const QJsonObject t = trLimits();
    QCOMPARE(t.value("downloadLimit").toInt(), 500);
    QCOMPARE(t.value("downloadLimited").toBool(), true);
    QCOMPARE(t.value("seedRatioMode").toInt(), 1);
    QCOMPARE(t.value("seedRatioLimit").toDouble(), 1.5);
    QCOMPARE(QString::number(t.value("peer-limit").toInt()), peers);
  }

  // An emptied connections field is not sent (0 would take no peers): the rest of the Save is
  // carried out, the notice says which field was not sent, why, and the limit the daemon keeps,
  // and the field shows that limit.
  void transmissionEmptiedPeerLimitIsNotSent() {
    const QJsonObject set =
        d.trCall("torrent-set", {{"ids", QJsonArray{trTorrent.infoHash}}, {"peer-limit", 50}});
    QCOMPARE(set.value("result").toString(), QStringLiteral("success"));
    TaskTrConfigModel tab(ctl.get(), nullptr);
    tab.setTask(detailOf("tr", trTorrent.infoHash));
    QCOMPARE(tab.connections(), QStringLiteral("50"));
    tab.setConnections("");
    tab.setDl("600");
    snacks.shown.clear();
    tab.save();
    QVERIFY(waitFor([&] { return !snacks.shown.isEmpty(); }));
    QTest::qWait(300);
    QCOMPARE(snacks.shown.size(), 1);
    const RecordingSnacks::Shown& notice = snacks.shown[0];
    QVERIFY(!notice.options.green && !notice.options.red);
    QCOMPARE(notice.options.title, QStringLiteral("TR: Saved, but not every field was sent"));
    QCOMPARE(notice.message, QStringLiteral("Maximum number of connections: not sent, the field "
                                            "is empty. The server keeps 50."));
    QCOMPARE(tab.connections(), QStringLiteral("50"));
    QVERIFY(waitFor([&] { return trLimits().value("downloadLimit").toInt() == 600; }));
    QCOMPARE(trLimits().value("peer-limit").toInt(), 50);
  }

  void aria2LimitsReadBackInBytes() {
    TaskAria2ConfigModel tab(ctl.get(), nullptr);
    tab.setTask(detailOf("ar", arTorrent.infoHash));
    tab.setDl("200");
    tab.setUp("50");
    snacks.shown.clear();
    tab.save();
    QVERIFY(waitFor([&] { return snacks.messages().contains("AR: SUCCESS"); }));
    QJsonObject o = d.ariaOption(gid);
    QCOMPARE(o.value("max-download-limit").toString(), QStringLiteral("204800"));
    QCOMPARE(o.value("max-upload-limit").toString(), QStringLiteral("51200"));

    // Filled again from what aria2 now reports, the tab shows what was typed.
    TaskAria2ConfigModel again(ctl.get(), nullptr);
    again.setTask(detailOf("ar", arTorrent.infoHash));
    QCOMPARE((QStringList{again.dl(), again.up()}), (QStringList{"200", "50"}));

    // An empty field is aria2's to refuse: a red result, the limits unchanged.
    again.setDl("");
    snacks.shown.clear();
    again.save();
    QVERIFY(waitFor([&] { return !snacks.shown.isEmpty(); }));
    QVERIFY(red());
    QCOMPARE(snacks.shown[0].options.title,
             QStringLiteral("AR: ") + S::current().detailTaskError());
    o = d.ariaOption(gid);
    QCOMPARE(o.value("max-download-limit").toString(), QStringLiteral("204800"));
  }

  // Every command of every kind reports what the daemon answered: its success once, or, from a
  // daemon that takes the requests and answers nothing (stopped with SIGSTOP), that it did not
  // answer in time and the change may still take effect: neither a failure nor a success. The
  // daemon carries the command out once it runs again. The detail screen's notice of the same
  // daemon names the server and the reason on its first line.
  void everyCommandReportsTheDaemonsAnswer() {
    struct Kind {
      QString server;
      NasType type;
      QString hash;
      const DaemonFixture* daemon;
    };
    const QList<Kind> kinds{{"tr", NasType::tr, trTorrent.infoHash, &d.tr},
                            {"qb", NasType::qb, qbTorrent.infoHash, &d.qb},
                            {"ar", NasType::aria2, arTorrent.infoHash, &d.ar}};
    TaskGridModel grid(ctl.get(), nullptr);
    TaskGridActions gridActions(ctl.get(), nullptr);
    gridActions.setModel(&grid);
    const auto offered = [&](const Kind& k) {
      return TaskGrid::startOrPause(k.type, task(k.server, k.hash).status);
    };
    for (const Kind& k : kinds) {
      const TaskModel detail = detailOf(k.server, k.hash);
      const QString key = selectionKey(task(k.server, k.hash));
      const auto startOrPause = [&] {
        QVERIFY(
            waitFor([&] { return grid.rowOf(TaskGridModel::keyOf(task(k.server, k.hash))) >= 0; }));
        gridActions.startOrPause(TaskGridModel::keyOf(task(k.server, k.hash)));
      };
      const QList<std::pair<QString, std::function<void()>>> commands{
          {"task settings", [&] { saveTab(k.type, detail); }},
          {"global speed limits", [&] { saveGlobalLimits(k.server); }},
          {"batch speed limit", [&] { saveBatchLimit(k.server, key); }},
          {"start or pause", startOrPause},
      };
      const QString title = k.server.toUpper();
      const TaskGrid::StartOrPause first = offered(k);
      QVERIFY(first != TaskGrid::StartOrPause::none);
      for (const bool stopped : {false, true}) {
        // The start or pause of the answering round has been carried out.
        if (stopped) QVERIFY(waitFor([&] { return offered(k) != first; }));
        const Stopped pause(stopped ? k.daemon->pid : 0);
        for (const auto& [what, command] : commands) {
          const QString where = title + u' ' + what + (stopped ? " (stopped)" : "");
          snacks.shown.clear();
          command();
          QVERIFY2(waitFor([&] { return !snacks.shown.isEmpty(); }), qPrintable(where));
          // Every answer of the command is in: nothing follows.
          QTest::qWait(500);
          QCOMPARE(snacks.shown.size(), 1);
          const RecordingSnacks::Shown& shown = snacks.shown[0];
          const QString seen = where + ": " + shown.message + " / " + shown.options.detail;
          if (stopped) {
            QVERIFY2(!shown.options.red && !shown.options.green, qPrintable(seen));
            QCOMPARE(shown.message,
                     title + QStringLiteral(": ") + S::current().commandUnanswered(timeoutSeconds));
          } else {
            QVERIFY2(shown.options.green, qPrintable(seen));
            QCOMPARE(shown.message, title + QStringLiteral(": SUCCESS"));
          }
        }
        if (!stopped) continue;
        snacks.shown.clear();
        TaskDetailPoll poll(*ctl, task(k.server, k.hash));
        poll.start();
        QVERIFY2(waitFor([&] { return !snacks.shown.isEmpty(); }), qPrintable(title));
        poll.close();
        const RecordingSnacks::Shown& notice = snacks.shown[0];
        QCOMPARE(notice.options.title,
                 title + QStringLiteral(": ") + S::current().detailTaskError());
        QCOMPARE(notice.options.lead, S::current().serverUnanswered(timeoutSeconds));
        QVERIFY(notice.options.red);
        QVERIFY2(notice.options.detail.contains("time-out"), qPrintable(notice.options.detail));
      }
      // Running again, the daemon has carried out the start or pause it had not answered.
      QVERIFY2(waitFor([&] { return offered(k) == first; }), qPrintable(title));
      // And it answers the next command.
      snacks.shown.clear();
      saveTab(k.type, detail);
      QVERIFY(
          waitFor([&] { return snacks.messages().contains(title + QStringLiteral(": SUCCESS")); }));
    }
  }
};

QTEST_GUILESS_MAIN(TestTaskConfigDaemons)
#include "tst_task_config_daemons.moc"
