// The interface side of the workers with fake clients: start, edit, stop, and the command path.
#include "data/task_detail_poll.h"
#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "data/taskctl_task_control.h"
#include "data/taskctl_task_list_clear.h"
#include "data/taskctl_worker.h"
#include "detail_replies.h"
#include "fake_downloader.h"
#include "generated/l10n.h"
#include "manual_clock.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QTest>

namespace {

struct RecordingSnack : SnackPresenter {
  struct Shown {
    QString message;
    SnackOptions options;
  };
  void showSnackBar(const QString& message, const SnackOptions& options) override {
    shown.append({message, options});
  }
  QList<Shown> shown;
};

struct CountingHaptics : Haptics {
  void lightImpact() override { ++ticks; }
  int ticks = 0;
};

NasModel server(const QString& title, NasType kind, bool enabled = true) {
  NasModel nas;
  nas.uuid = QStringLiteral("uuid-") + title;
  nas.title = title;
  nas.type = kind;
  nas.url = QStringLiteral("http://127.0.0.1:1");
  nas.enabled = enabled;
  return nas;
}

struct State {
  MemoryPreferences prefs;
  MemoryCredentialStore creds;
  RecordingSnack snack;
  CountingHaptics haptics;
  std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();
  std::unique_ptr<TaskCtlProvider> ctl;

  State() {
    TaskCtlServices services;
    services.preferences = &prefs;
    services.credentials = &creds;
    ctl = std::make_unique<TaskCtlProvider>(services);
    ctl->snackPresenter = &snack;
    ctl->haptics = &haptics;
    ctl->makeClient = fakeClients(script);
  }
  bool loggedIn(const QString& uuid) {
    return QTest::qWaitFor(
        [&] {
          for (const NasModel& n : ctl->nasList) {
            if (n.uuid == uuid && n.tmp->loggedIn) return true;
          }
          return false;
        },
        5000);
  }
};

}  // namespace

QStringList workerLog;
void keepWorkerLine(QtMsgType, const QMessageLogContext& context, const QString& text) {
  if (QByteArrayView(context.category) == "morvik.worker" && !text.contains("worker received")) {
    workerLog << text;
  }
}

class TestTaskCtlWorker : public QObject {
  Q_OBJECT
 private slots:
  // Polls that keep failing show their text on the server and write one log line per change of
  // it; the first list after them clears the text and says so.
  void failingPollsShowOnTheServerUntilAListArrives() {
    State s;
    s.ctl->globalConfig.refresh.duration = 1;
    s.script->setReply("getNasData", DownloaderMsg::error(QStringLiteral("Connection refused.")));
    s.script->setReply("getNasSpeedData",
                       DownloaderMsg::error(QStringLiteral("Connection refused.")));
    s.script->setReply("getTorrentList",
                       DownloaderMsg::error(QStringLiteral("Connection refused.")));
    s.ctl->nasList = {server("A", NasType::tr)};
    workerLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWorkerLine);
    Worker::callWorker(*s.ctl);
    const NasModel& a = s.ctl->nasList[0];
    QTRY_COMPARE(a.tmp->message.err, QStringLiteral("Connection refused."));
    QTRY_VERIFY(s.script->count("getTorrentList") >= 2);
    QCOMPARE(workerLog.filter("polling failed").size(), 1);
    QVERIFY(workerLog.contains("A - logged in"));

    {
      QMutexLocker lock(&s.script->mutex);
      s.script->replies.clear();
    }
    QTRY_COMPARE(a.tmp->message.err, QString());
    qInstallMessageHandler(previous);
    QVERIFY(a.tmp->loggedIn);
    QCOMPARE(workerLog.filter("polling failed").size(), 1);
    QCOMPARE(workerLog.filter("recovered").size(), 1);
    QCOMPARE(workerLog.filter("first task list").size(), 1);
    QVERIFY2(workerLog.filter("more times").size() == 1, qPrintable(workerLog.join('\n')));
  }

  void enabledServersGetWorkersThatLogInAndPoll() {
    State s;
    s.ctl->nasList = {server("A", NasType::tr), server("B", NasType::qb),
                      server("C", NasType::aria2, false)};
    Worker::callWorker(*s.ctl);
    QCOMPARE(s.ctl->workers.size(), 2);
    QVERIFY(s.loggedIn("uuid-A"));
    QVERIFY(s.loggedIn("uuid-B"));
    // startWork answered each login: both poll.
    QTRY_VERIFY(s.script->count("getNasData") >= 2);
    QVERIFY(GetSenderByNas::getSenderByNas(*s.ctl, "uuid-A").has_value());
    QVERIFY(!GetSenderByNas::getSenderByNas(*s.ctl, "uuid-C").has_value());
  }

  // The refusal reads as the server editor's test says it, in the settings' language.
  void aFailedLoginIsShownInTheRuntimeRecord() {
    State s;
    s.ctl->globalConfig.userLang = UserLang::zh;
    s.script->setReply("login", DownloaderMsg::error(QStringLiteral("Fails."), 200));
    s.ctl->nasList = {server("A", NasType::qb)};
    Worker::callWorker(*s.ctl);
    QTRY_COMPARE(s.ctl->nasList[0].tmp->message.err, S::forLanguage(UserLang::zh).qbLoginRefused());
    QVERIFY(!s.ctl->nasList[0].tmp->loggedIn);
    QTest::qWait(100);
    QCOMPARE(s.script->count("getNasData"), 0);
    // No text at all reads "null".
    Worker::receivedMessage(*s.ctl, s.ctl->workers[0].nas,
                            WorkerMsg{WorkerMsgType::nasErr, std::monostate(), std::nullopt});
    QCOMPARE(s.ctl->nasList[0].tmp->message.err, QStringLiteral("null"));
  }

  void anEditBeforeCreatedReachesTheWorker() {
    State s;
    s.ctl->nasList = {server("A", NasType::tr)};
    Worker::callWorker(*s.ctl);
    NasModel edited = server("A", NasType::tr);
    edited.title = QStringLiteral("A edited");
    s.ctl->nasList[0] = edited;
    Worker::flushWorker(*s.ctl, edited);
    QCOMPARE(s.ctl->workers.size(), 1);
    QVERIFY(s.loggedIn("uuid-A"));
    QCOMPARE(s.script->callsOf("login").first().detail, QStringLiteral("A edited"));
  }

  void anEditedKindGetsANewWorker() {
    State s;
    s.ctl->nasList = {server("A", NasType::tr)};
    Worker::callWorker(*s.ctl);
    QVERIFY(s.loggedIn("uuid-A"));
    const PortId oldInbox = *GetSenderByNas::getSenderByNas(*s.ctl, "uuid-A");
    NasModel edited = server("A", NasType::aria2);
    s.ctl->nasList[0] = edited;
    Worker::flushWorker(*s.ctl, edited);
    QCOMPARE(s.ctl->workers.size(), 1);
    QTRY_VERIFY(GetSenderByNas::getSenderByNas(*s.ctl, "uuid-A").has_value());
    QVERIFY(*GetSenderByNas::getSenderByNas(*s.ctl, "uuid-A") != oldInbox);
    QTRY_COMPARE(s.script->callsOf("login").last().kind, NasType::aria2);
  }

  // A detail screen open while its server's worker restarts asks the new worker.
  void theDetailCycleFollowsARestartedWorker() {
    State s;
    s.ctl->nasList = {server("A", NasType::tr)};
    Worker::callWorker(*s.ctl);
    QVERIFY(s.loggedIn("uuid-A"));
    TaskModel task;
    task.nasUUID = QStringLiteral("uuid-A");
    task.hash = QStringLiteral("h");
    task.uuid = qint64(7);
    s.script->setReply("getTorrentDetail", fakeJson(trDetailReply(trTorrent(7))));
    ManualClock clock;
    TaskDetailPoll poll(*s.ctl, task, clock);
    poll.start();
    QTRY_COMPARE(s.script->count("getTorrentDetail"), 1);
    QTRY_VERIFY(!poll.outstanding());
    const PortId oldInbox = *GetSenderByNas::getSenderByNas(*s.ctl, "uuid-A");

    NasModel disabled = server("A", NasType::tr, false);
    s.ctl->nasList[0] = disabled;
    Worker::flushWorker(*s.ctl, disabled);
    const NasModel enabled = server("A", NasType::tr);
    s.ctl->nasList[0] = enabled;
    Worker::flushWorker(*s.ctl, enabled);
    QTRY_COMPARE(s.script->count("login"), 2);
    QVERIFY(s.loggedIn("uuid-A"));
    QVERIFY(poll.hasWorker());
    QVERIFY(*GetSenderByNas::getSenderByNas(*s.ctl, "uuid-A") != oldInbox);
    clock.advance(2000);
    QTRY_COMPARE(s.script->count("getTorrentDetail"), 2);
    QCOMPARE(s.script->callsOf("getTorrentDetail").last().detail, QStringLiteral("7"));
    QTRY_VERIFY(!poll.outstanding());
    poll.close();
  }

  void disablingStopsTheWorkerAtOnce() {
    State s;
    s.ctl->nasList = {server("A", NasType::tr)};
    Worker::callWorker(*s.ctl);
    QVERIFY(s.loggedIn("uuid-A"));
    s.script->setDelay("getNasData", 3000);
    TaskListClear::reloadTaskList(*s.ctl, "uuid-A", true);
    QTRY_VERIFY(s.script->count("getNasData") >= 2);
    const int portsBefore = PortHub::instance().openCount();
    const auto handle = s.ctl->workers[0].workerHandle;
    int notified = 0;
    connect(s.ctl.get(), &TaskCtlProvider::changed, [&] { ++notified; });

    NasModel disabled = server("A", NasType::tr, false);
    s.ctl->nasList[0] = disabled;
    QElapsedTimer clock;
    clock.start();
    Worker::flushWorker(*s.ctl, disabled);
    QVERIFY(s.ctl->workers.isEmpty());
    QCOMPARE(PortHub::instance().openCount(), portsBefore - 2);
    QVERIFY(handle->wait(1000));
    QVERIFY(clock.elapsed() < 1000);
    const int polls = s.script->count("getNasData");
    TaskListClear::reloadTaskList(*s.ctl, "uuid-A");
    QTest::qWait(300);
    QCOMPARE(notified, 0);
    QCOMPARE(s.script->count("getNasData"), polls);
  }

  void commandResults_data() {
    QTest::addColumn<DownloaderMsg>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<bool>("reloads");
    DownloaderMsg ok;
    QTest::newRow("success") << ok << "NAS1: SUCCESS"
                             << ""
                             << ""
                             << ""
                             << "green" << true;
    // The title reads in the user's language; the line starts with the daemon's reason.
    QTest::newRow("failure") << DownloaderMsg::error("Torrent hash was not found", 404)
                             << "SHOW MORE"
                             << "NAS1: Task execution error"
                             << "Torrent hash was not found"
                             << "Torrent hash was not found"
                             << "red" << false;
    QTest::newRow("failure of several lines")
        << DownloaderMsg::error("\n  HTTP 409:   Conflict\nIncorrect category name", 409)
        << "SHOW MORE"
        << "NAS1: Task execution error"
        << "\n  HTTP 409:   Conflict\nIncorrect category name"
        << "HTTP 409: Conflict"
        << "red" << false;
    // The server had the command and may still carry it out: not a failure, and the list shows
    // the change at its next poll if it comes.
    DownloaderMsg unanswered = DownloaderMsg::error("Receive time-out (10 s).");
    unanswered.unansweredSeconds = 10;
    QTest::newRow("no answer in time")
        << unanswered
        << "NAS1: The server did not answer within 10 s; the change may still take effect."
        << ""
        << ""
        << ""
        << "neutral" << false;
    // A batch of which the server refused some calls is no success, whatever its note says; what
    // it did carry out shows at the reloads.
    DownloaderMsg partial;
    partial.ok = QStringLiteral("任务完成，但有部分失败：[GID#gid2 cannot be paused now]");
    partial.calls = 2;
    partial.failedCalls = {{"gid2", "GID#gid2 cannot be paused now"}};
    QTest::newRow("partly failed batch") << partial << "SHOW MORE"
                                         << "NAS1: 1 of 2 tasks failed"
                                         << "gid2: GID#gid2 cannot be paused now"
                                         << "gid2: cannot be paused now"
                                         << "red" << true;
  }
  void commandResults() {
    QFETCH(DownloaderMsg, answer);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(QString, lead);
    QFETCH(QString, tone);
    QFETCH(bool, reloads);
    State s;
    s.ctl->nasList = {server("NAS1", NasType::aria2)};
    Worker::callWorker(*s.ctl);
    QVERIFY(s.loggedIn("uuid-NAS1"));
    s.script->setReply("pauseAndStart", answer);
    QTRY_COMPARE(s.script->count("getTorrentList"), 1);

    TaskControl::torrentSimpleActionWithType(*s.ctl, "uuid-NAS1", MissionType::pauseAndStart,
                                             {QStringLiteral("gid1")}, {}, {},
                                             Json{{"pause", true}});
    QCOMPARE(s.haptics.ticks, 1);
    QTRY_COMPARE(s.snack.shown.size(), 1);
    const auto shown = s.snack.shown[0];
    QCOMPARE(shown.message, message);
    QCOMPARE(shown.options.title, title);
    QCOMPARE(shown.options.detail, detail);
    QCOMPARE(shown.options.lead, lead);
    QCOMPARE(shown.options.red, tone == "red");
    QCOMPARE(shown.options.green, tone == "green");
    QCOMPARE(shown.options.duration, 4);
    QVERIFY(s.ctl->replyPorts.isEmpty());
    const int polls = s.script->count("getTorrentList");
    QTest::qWait(800);
    QCOMPARE(s.script->count("getTorrentList") > polls, reloads);
    // And once more, for the servers that show a change only at their next internal update.
    QTest::qWait(2700);
    QCOMPARE(s.script->count("getTorrentList") - polls, reloads ? 2 : 0);
  }

  // The commands of one Save are reported once every one is answered, as one result: the first
  // failure in sending order, else the first command left unanswered, else the success.
  // Settings changes are answered like every command, so a server that fails them is never
  // reported as a success.
  void severalCommandsShowOneResult_data() {
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("unanswered");
    QTest::addColumn<QString>("detail");   // empty: no failure
    QTest::addColumn<QString>("message");  // of a notice that is not a failure
    const QString success = "NAS1: SUCCESS";
    const QString unanswered =
        "NAS1: The server did not answer within 10 s; the change may still take effect.";
    QTest::newRow("all succeed") << QStringList{} << QStringList{} << "" << success;
    QTest::newRow("the first succeeds, the last fails")
        << QStringList{"setShareLimits"} << QStringList{} << "setShareLimits refused"
        << "";
    QTest::newRow("two fail") << QStringList{"setShareLimits", "setDownloadLimit"} << QStringList{}
                              << "setDownloadLimit refused"
                              << "";
    QTest::newRow("the last is unanswered")
        << QStringList{} << QStringList{"setShareLimits"} << "" << unanswered;
    QTest::newRow("a failure after an unanswered one")
        << QStringList{"setShareLimits"} << QStringList{"setUploadLimit"}
        << "setShareLimits refused"
        << "";
  }
  void severalCommandsShowOneResult() {
    QFETCH(QStringList, failing);
    QFETCH(QStringList, unanswered);
    QFETCH(QString, detail);
    QFETCH(QString, message);
    State s;
    s.ctl->nasList = {server("NAS1", NasType::qb)};
    Worker::callWorker(*s.ctl);
    QVERIFY(s.loggedIn("uuid-NAS1"));
    for (const QString& op : failing) s.script->setReply(op, DownloaderMsg::error(op + " refused"));
    for (const QString& op : unanswered) {
      DownloaderMsg late = DownloaderMsg::error(QStringLiteral("Receive time-out (10 s)."));
      late.unansweredSeconds = 10;
      s.script->setReply(op, late);
    }
    // The first to be sent answers last.
    s.script->setDelay("setUploadLimit", 300);

    TaskControl::torrentSimpleActionsWithType(*s.ctl, "uuid-NAS1", {QStringLiteral("abc")},
                                              {{MissionType::setUploadLimit},
                                               {MissionType::setDownloadLimit},
                                               {MissionType::setShareLimits}});
    QCOMPARE(s.haptics.ticks, 1);
    QTRY_COMPARE(s.script->count("setShareLimits"), 1);
    QTest::qWait(100);
    QVERIFY(s.snack.shown.isEmpty());
    QTRY_COMPARE(s.snack.shown.size(), 1);
    QTest::qWait(100);
    QCOMPARE(s.snack.shown.size(), 1);
    const auto shown = s.snack.shown[0];
    QCOMPARE(shown.options.red, !detail.isEmpty());
    QCOMPARE(shown.options.detail, detail);
    if (detail.isEmpty()) QCOMPARE(shown.message, message);
    QVERIFY(s.ctl->replyPorts.isEmpty());
  }

  void commandsThatSendNothingOrShowOneAnswer() {
    State s;
    s.ctl->nasList = {server("NAS1", NasType::qb)};
    Worker::callWorker(*s.ctl);
    QVERIFY(s.loggedIn("uuid-NAS1"));
    // No task given: nothing at all.
    TaskControl::torrentSimpleActionWithType(*s.ctl, "uuid-NAS1", MissionType::pauseAndStart, {});
    QCOMPARE(s.haptics.ticks, 0);
    // A detail answered four times shows only the first answer.
    TaskControl::torrentSimpleActionWithType(*s.ctl, "uuid-NAS1", MissionType::taskDetail,
                                             {QStringLiteral("abc")});
    QTRY_COMPARE(s.snack.shown.size(), 1);
    QTest::qWait(200);
    QCOMPARE(s.snack.shown.size(), 1);
    // A kind of answer that is no operation: its text alone, in red.
    TaskControl::torrentSimpleActionWithType(*s.ctl, "uuid-NAS1", MissionType::taskFiles,
                                             {QStringLiteral("abc")});
    QTRY_COMPARE(s.snack.shown.size(), 2);
    QCOMPARE(
        s.snack.shown[1].message,
        QStringLiteral("Unknown task type: taskFiles. Please report this bug to the developers."));
    QVERIFY(s.snack.shown[1].options.red);
    QCOMPARE(s.ctl->replyPorts.size(), 0);
  }
};

QTEST_GUILESS_MAIN(TestTaskCtlWorker)
#include "tst_taskctl_worker.moc"
