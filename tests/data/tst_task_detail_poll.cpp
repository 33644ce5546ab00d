// The detail screen's refresh cycle with a clock moved by hand and a recording worker inbox:
// when requests leave, the file-count rule, errors shown once, the speed series, and closing.
#include "data/task_detail_poll.h"
#include "data/taskctl.h"
#include "detail_replies.h"
#include "generated/l10n.h"
#include "manual_clock.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {

struct Sent {
  qint64 atMs;
  MissionDataModel mission;
};

/// A worker inbox that keeps every mission it receives.
struct Inbox : QObject {
  ManualClock* clock = nullptr;
  QList<Sent> sent;
  PortId port = PortHub::instance().open(this, [this](PortMessage m) {
    if (auto* msg = std::get_if<WorkerMsg>(&m)) {
      if (auto* mission = std::get_if<MissionDataModel>(&msg->data))
        sent.append({clock->elapsedMs(), *mission});
    }
  });
  ~Inbox() override { PortHub::instance().close(port); }
};

DownloaderMsg okMsg(const QByteArray& json) {
  DownloaderMsg m;
  m.data = replyOf(json);
  return m;
}

struct Setup {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  ManualClock clock;
  Inbox inbox;
  std::unique_ptr<TaskCtlProvider> ctl;
  std::unique_ptr<TaskDetailPoll> poll;
  TaskModel task;

  explicit Setup(NasType kind, int files = 0, qint64 interval = 2, qint64 ratio = 1000) {
    inbox.clock = &clock;
    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->snackPresenter = &snacks;
    ctl->globalConfig.refresh.durationInTaskDetail = interval;
    ctl->globalConfig.refresh.fileThresholdRatio = ratio;
    NasModel nas;
    nas.uuid = QStringLiteral("n1");
    nas.title = QStringLiteral("Box");
    nas.type = kind;
    ctl->nasList.append(nas);
    ctl->workers.append(WorkerModel{nas, inbox.port, 0, nullptr});
    task.nasUUID = nas.uuid;
    task.hash = QStringLiteral("h");
    task.uuid = kind == NasType::tr ? TaskId(qint64(7)) : TaskId(QStringLiteral("h"));
    for (int i = 0; i < files; ++i)
      task.files.append(FileStatModel{i, QString::number(i), 0, 1, Priority::normal});
  }
  ~Setup() {
    poll.reset();
    ctl->workers.clear();
  }
  void open() {
    poll = std::make_unique<TaskDetailPoll>(*ctl, task, clock);
    poll->start();
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void advance(qint64 ms) {
    clock.advance(ms);
    settle();
  }
  /// Answers the last request.
  void answer(const PortMessage& m) {
    PortHub::instance().send(*inbox.sent.last().mission.sendPort, m);
    settle();
  }
  void answer(MissionType type, DownloaderMsg msg) {
    answer(MissionDataModel{std::nullopt, type, std::move(msg)});
  }
  void answerTrOk() { answer(MissionType::taskDetail, okMsg(trDetailReply(trTorrent(7)))); }
  QList<qint64> sendTimes() const {
    QList<qint64> out;
    for (const Sent& s : inbox.sent) out << s.atMs;
    return out;
  }
  int redCount() const {
    int n = 0;
    for (const auto& s : snacks.shown) n += s.options.red ? 1 : 0;
    return n;
  }
};

}  // namespace

class TestTaskDetailPoll : public QObject {
  Q_OBJECT

 private slots:
  void firstRequestAtOnceThenAfterTheInterval() {
    Setup s(NasType::tr);
    s.open();
    QCOMPARE(s.sendTimes(), QList<qint64>{0});
    const MissionDataModel& first = s.inbox.sent.first().mission;
    QCOMPARE(first.type, MissionType::taskDetail);
    // The Transmission id leaves as a JSON number, under the single key "uuid".
    QVERIFY(*first.arguments() == (Json{{"uuid", 7}}));
    s.answerTrOk();
    s.advance(1999);
    QCOMPARE(s.inbox.sent.size(), 1);
    s.advance(1);
    QCOMPARE(s.sendTimes(), (QList<qint64>{0, 2000}));
    s.answerTrOk();
    s.advance(2000);
    QCOMPARE(s.sendTimes(), (QList<qint64>{0, 2000, 4000}));
  }

  void fileCountRule_data() {
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<int>("files");
    QTest::addColumn<qint64>("ratio");
    QTest::addColumn<qint64>("delay");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("150 files") << qint64(2) << 150 << qint64(1000) << qint64(2) << QStringList();
    QTest::newRow("200 files") << qint64(2) << 200 << qint64(1000) << qint64(2) << QStringList();
    // Above the threshold but below one step of growth: the interval does not change, so no
    // notice is shown.
    QTest::newRow("500 files") << qint64(2) << 500 << qint64(1000) << qint64(2) << QStringList();
    QTest::newRow("2500 files") << qint64(2) << 2500 << qint64(1000) << qint64(4)
                                << QStringList{QStringLiteral(
                                       "The task has 2500 files, more than the threshold of "
                                       "200: the page now refreshes every 4 seconds.")};
    QTest::newRow("5000 files at 5 s")
        << qint64(5) << 5000 << qint64(1000) << qint64(5) << QStringList();
    QTest::newRow("ratio 0") << qint64(2) << 300 << qint64(0) << qint64(302)
                             << QStringList{QStringLiteral(
                                    "The task has 300 files, more than the threshold of 200: "
                                    "the page now refreshes every 302 seconds.")};
  }
  void fileCountRule() {
    QFETCH(qint64, interval);
    QFETCH(int, files);
    QFETCH(qint64, ratio);
    QFETCH(qint64, delay);
    QFETCH(QStringList, notices);
    Setup s(NasType::aria2, files, interval, ratio);
    s.open();
    // Several cycles, each request answered at once (an answer that keeps the files).
    for (int i = 0; i < 4; ++i) {
      s.answer(MissionType::taskDetail, okMsg(R"({"result":[]})"));
      s.advance(s.poll->delay() * 1000);
    }
    QCOMPARE(s.poll->delay(), delay);
    QCOMPARE(s.snacks.messages(), notices);
    QCOMPARE(s.inbox.sent.size(), 5);
    if (notices.isEmpty()) return;
    QVERIFY(!s.snacks.shown.first().options.red);
    QCOMPARE(s.snacks.shown.first().options.duration, 4);
    // The first wait was the configured one; every later one the grown interval.
    QCOMPARE(s.sendTimes().mid(0, 3), (QList<qint64>{0, 2000, 2000 + delay * 1000}));
  }

  // A stored interval and time-out past any sane value are held to a day and an hour: the
  // next request leaves a day later, and a request is given up after twice the hour.
  void largestStoredValuesAreHeld() {
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    Setup s(NasType::tr, 0, largest);
    s.ctl->globalConfig.httpConf.timeout = largest;
    s.open();
    QCOMPARE(s.poll->delay(), qint64(24 * 3600));
    QCOMPARE(s.poll->requestTimeoutMs(), qint64(2 * 3600 + 1) * 1000);
    s.answerTrOk();
    s.advance(24 * 3600 * 1000 - 1);
    QCOMPARE(s.sendTimes(), QList<qint64>{0});
    s.advance(1);
    QCOMPARE(s.sendTimes(), (QList<qint64>{0, 24 * 3600 * 1000}));
  }

  void errorsShownOncePerText() {
    Setup s(NasType::tr);
    s.open();
    const auto fail = [&](const QString& text) {
      s.answer(MissionType::taskDetail, DownloaderMsg::error(text));
      s.advance(2000);
    };
    fail("refused");
    fail("refused");
    QCOMPARE(s.redCount(), 1);
    // The server and the reason are read without opening the whole text.
    QCOMPARE(s.snacks.shown.last().options.title, QStringLiteral("Box: Task execution error"));
    QCOMPARE(s.snacks.shown.last().options.lead, QStringLiteral("refused"));
    QCOMPARE(s.snacks.shown.last().options.detail, QStringLiteral("refused"));
    QCOMPARE(s.snacks.shown.last().message, QStringLiteral("SHOW MORE"));
    // A request the server did not answer in time says so on its line.
    DownloaderMsg unanswered = DownloaderMsg::error(QStringLiteral("Receive time-out (10 s)."));
    unanswered.unansweredSeconds = 10;
    s.answer(MissionType::taskDetail, unanswered);
    s.advance(2000);
    QCOMPARE(s.redCount(), 2);
    QCOMPARE(s.snacks.shown.last().options.lead,
             QStringLiteral("The server did not answer within 10 s."));
    QCOMPARE(s.snacks.shown.last().options.detail, QStringLiteral("Receive time-out (10 s)."));
    fail("timed out");
    QCOMPARE(s.redCount(), 3);
    // After a successful answer the same error is news again.
    s.answerTrOk();
    s.advance(2000);
    fail("timed out");
    QCOMPARE(s.redCount(), 4);
    // The worker's bare text.
    s.answer(QStringLiteral("no configuration"));
    QCOMPARE(s.redCount(), 5);
    QCOMPARE(s.snacks.shown.last().options.detail, QStringLiteral("no configuration"));
    s.advance(2000);
    // A Transmission answer that is not a success has a title of its own.
    s.answer(MissionType::taskDetail, DownloaderMsg());
    QCOMPARE(s.redCount(), 6);
    QCOMPARE(s.snacks.shown.last().options.title,
             QStringLiteral("Box: The server returned an error"));
    QCOMPARE(s.snacks.shown.last().options.detail, QStringLiteral("No error details"));
    QCOMPARE(s.poll->state().task.uuid, TaskId(qint64(7)));
  }

  // The notices speak the interface's language.
  void noticesInChinese() {
    S::setCurrent(S::load(QStringLiteral("zh_CN")));
    Setup s(NasType::tr, 2500);
    s.open();
    s.answer(MissionType::taskDetail, DownloaderMsg::error(QStringLiteral("refused")));
    QCOMPARE(s.snacks.shown.last().options.title, QStringLiteral("Box: 任务执行错误"));
    s.advance(2000);
    QCOMPARE(s.snacks.messages().last(),
             QStringLiteral("当前文件数量 2500 超过阈值 200，已降低刷新间隔为 4 秒"));
    s.answer(MissionType::taskDetail, DownloaderMsg());
    QCOMPARE(s.snacks.shown.last().options.title, QStringLiteral("Box: 服务器返回了一个错误"));
    QCOMPARE(s.snacks.shown.last().options.detail, QStringLiteral("没有错误详情"));
    s.advance(4000);
    DownloaderMsg unanswered = DownloaderMsg::error(QStringLiteral("Receive time-out (10 s)."));
    unanswered.unansweredSeconds = 10;
    s.answer(MissionType::taskDetail, unanswered);
    QCOMPARE(s.snacks.shown.last().options.lead, QStringLiteral("服务器在 10 秒内没有应答。"));
    S::setCurrent(S());
  }

  void qbittorrentFourAnswers() {
    Setup s(NasType::qb);
    s.open();
    // Four failures with one text (a stopped daemon): one notice.
    for (MissionType t : {MissionType::taskTrackers, MissionType::taskDetail,
                          MissionType::taskPeers, MissionType::taskFiles})
      s.answer(t, DownloaderMsg::error("Connection refused"));
    QCOMPARE(s.redCount(), 1);
    s.advance(2000);
    QCOMPARE(s.inbox.sent.size(), 2);
    // One kind keeps failing while the others succeed: still the one notice, not one a cycle.
    for (int cycle = 0; cycle < 3; ++cycle) {
      s.answer(MissionType::taskDetail, okMsg("[" + qbTorrent("Q") + "]"));
      s.answer(MissionType::taskFiles,
               okMsg(R"([{"name":"f","size":1,"progress":1,"priority":1}])"));
      s.answer(MissionType::taskTrackers, DownloaderMsg::error("Connection refused"));
      s.answer(MissionType::taskPeers, okMsg(R"({"peers":{}})"));
      s.advance(2000);
    }
    QCOMPARE(s.redCount(), 1);
    QCOMPARE(s.inbox.sent.size(), 5);
    QCOMPARE(s.poll->state().task.title, QStringLiteral("Q"));
    QCOMPARE(s.poll->state().task.files.size(), 1);
  }

  // A server that no longer has the task: one notice says so, no request leaves after it, and
  // no error of the same request is shown (qBittorrent answers the files, trackers and peers of
  // an unknown hash with 404, in any order around its empty list). Transmission is asked once
  // more by the hash, as its ids change when it restarts.
  void aTaskGoneFromItsServer_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<PortMessage>>("answers");
    const auto reply = [](MissionType type, DownloaderMsg msg) -> PortMessage {
      return MissionDataModel{std::nullopt, type, std::move(msg)};
    };
    const PortMessage notFound = reply(MissionType::taskFiles, DownloaderMsg::error("404", 404));
    QTest::newRow("transmission") << int(NasType::tr)
                                  << QList<PortMessage>{
                                         reply(MissionType::taskDetail, okMsg(trDetailReply("")))};
    QTest::newRow("qbittorrent, list last")
        << int(NasType::qb)
        << QList<PortMessage>{notFound,
                              reply(MissionType::taskTrackers, DownloaderMsg::error("404", 404)),
                              reply(MissionType::taskPeers, DownloaderMsg::error("404", 404)),
                              reply(MissionType::taskDetail, okMsg("[]"))};
    QTest::newRow("qbittorrent, list first")
        << int(NasType::qb)
        << QList<PortMessage>{reply(MissionType::taskDetail, okMsg("[]")), notFound};
    QTest::newRow("aria2") << int(NasType::aria2)
                           << QList<PortMessage>{
                                  reply(MissionType::taskDetail,
                                        okMsg(aria2Detail(
                                            R"({"code":1,"message":"GID g1 is not found"})",
                                            R"({"code":1,"message":"GID g1 is not found"})")))};
  }
  void aTaskGoneFromItsServer() {
    QFETCH(int, kind);
    QFETCH(QList<PortMessage>, answers);
    Setup s{NasType(kind)};
    s.task.gid = QStringLiteral("g1");
    s.open();
    QSignalSpy gone(s.poll.get(), &TaskDetailPoll::goneFromServer);
    const auto answerAll = [&] {
      const PortId port = *s.inbox.sent.last().mission.sendPort;
      for (const PortMessage& m : answers) PortHub::instance().send(port, m);
      Setup::settle();
    };
    answerAll();
    if (NasType(kind) == NasType::tr) {
      // The id named no torrent: the hash is asked at once.
      QCOMPARE(s.sendTimes(), (QList<qint64>{0, 0}));
      QVERIFY(*s.inbox.sent.last().mission.arguments() == (Json{{"uuid", "h"}}));
      QVERIFY(!s.poll->gone());
      answerAll();
    }
    QCOMPARE(gone.size(), 1);
    QVERIFY(s.poll->gone());
    QVERIFY(!s.poll->alive());
    QCOMPARE(s.snacks.messages(),
             QStringList{QStringLiteral("Box: This task is no longer on the server.")});
    QVERIFY(s.snacks.shown.last().options.red);
    const qsizetype asked = s.inbox.sent.size();
    s.advance(60000);
    QCOMPARE(s.inbox.sent.size(), asked);
    QCOMPARE(s.snacks.shown.size(), 1);
    // The task stays as it was last seen.
    QCOMPARE(s.poll->state().task.uuid, s.task.uuid);
  }

  // Transmission numbers its torrents afresh when it restarts: a task no longer under its id but
  // still under its hash is shown on, and asked for by its new id.
  void transmissionTaskUnderANewId() {
    Setup s(NasType::tr);
    s.task.hash = QStringLiteral("hash9");
    s.open();
    s.answer(MissionType::taskDetail, okMsg(trDetailReply("")));
    QVERIFY(*s.inbox.sent.last().mission.arguments() == (Json{{"uuid", "hash9"}}));
    s.answer(MissionType::taskDetail, okMsg(trDetailReply(trTorrent(9))));
    QVERIFY(!s.poll->gone());
    QCOMPARE(s.poll->state().task.title, QStringLiteral("T9"));
    s.advance(2000);
    QVERIFY(*s.inbox.sent.last().mission.arguments() == (Json{{"uuid", 9}}));
    QCOMPARE(s.inbox.sent.size(), 3);
    QVERIFY(s.snacks.shown.isEmpty());
  }

  // The errors of a qBittorrent request are shown once its last answer is in, when the task
  // turned out to be there.
  void qbittorrentErrorsAfterTheLastAnswer() {
    Setup s(NasType::qb);
    s.open();
    s.answer(MissionType::taskFiles, DownloaderMsg::error("HTTP 500", 500));
    s.answer(MissionType::taskTrackers, okMsg("[]"));
    s.answer(MissionType::taskDetail, okMsg("[" + qbTorrent("Q") + "]"));
    QCOMPARE(s.redCount(), 0);
    s.answer(MissionType::taskPeers, okMsg(R"({"peers":{}})"));
    QCOMPARE(s.redCount(), 1);
    QCOMPARE(s.snacks.shown.last().options.detail, QStringLiteral("HTTP 500"));
    QVERIFY(!s.poll->gone());
  }

  void exactlySixtyPoints() {
    Setup s(NasType::tr);
    s.open();
    const TaskDetailState& st = s.poll->state();
    QCOMPARE(st.upSpeeds.size(), 60);
    QCOMPARE(st.downSpeeds.size(), 60);
    QCOMPARE(st.upSpeeds.last().time, s.clock.now().addSecs(-1));
    for (int i = 0; i < 60; ++i) {
      s.answer(MissionType::taskDetail,
               okMsg(trDetailReply(trTorrent(7, R"(,"rateDownload":9,"rateUpload":3)"))));
      s.advance(2000);
    }
    QCOMPARE(st.upSpeeds.size(), 60);
    QCOMPARE(st.downSpeeds.size(), 60);
    for (const ChartData& p : st.downSpeeds) QCOMPARE(p.speed, 9);
    for (const ChartData& p : st.upSpeeds) QCOMPARE(p.speed, 3);
    QCOMPARE(st.upSpeeds.last().time, s.clock.now().addSecs(-2));
  }

  void oneRequestAtATime() {
    Setup s(NasType::tr);
    s.open();
    const PortId first = *s.inbox.sent.last().mission.sendPort;
    // No answer: the cycles' request waits for the first one's time-out (21 s by default).
    s.advance(4000);
    QCOMPARE(s.inbox.sent.size(), 1);
    QVERIFY(s.poll->outstanding());
    s.advance(s.poll->requestTimeoutMs() - 4000);
    QCOMPARE(s.sendTimes(), (QList<qint64>{0, 21000}));
    // The first request's port is closed: its late answer is dropped.
    QVERIFY(!PortHub::instance().send(first, MissionDataModel{std::nullopt, MissionType::taskDetail,
                                                              DownloaderMsg::error("late")}));
    s.answerTrOk();
    QVERIFY(!s.poll->outstanding());
    s.advance(1000);
    QCOMPARE(s.sendTimes(), (QList<qint64>{0, 21000, 22000}));
    // An answer after the cycle came due lets the waiting request leave at once.
    s.advance(2500);
    QCOMPARE(s.inbox.sent.size(), 3);
    s.answerTrOk();
    QCOMPARE(s.sendTimes(), (QList<qint64>{0, 21000, 22000, 24500}));
    QCOMPARE(s.redCount(), 0);
  }

  void nothingAfterClose() {
    Setup s(NasType::qb);
    s.open();
    const PortId port = *s.inbox.sent.last().mission.sendPort;
    s.poll->close();
    QVERIFY(!PortHub::instance().isOpen(port));
    QVERIFY(!PortHub::instance().send(port, MissionDataModel{std::nullopt, MissionType::taskDetail,
                                                             DownloaderMsg::error("late")}));
    s.advance(60000);
    QCOMPARE(s.inbox.sent.size(), 1);
    QCOMPARE(s.redCount(), 0);
  }

  void noInboxNoRequestUntilTheWorkerAnnouncesIt() {
    Setup s(NasType::aria2);
    s.ctl->workers.first().sendPort.reset();
    s.open();
    s.advance(10000);
    QVERIFY(!s.poll->hasWorker());
    QVERIFY(s.inbox.sent.isEmpty());
    QCOMPARE(s.poll->state().upSpeeds.size(), 60);
    // The worker's `created` arrives: the next cycle asks it.
    s.ctl->workers.first().sendPort = s.inbox.port;
    QVERIFY(s.poll->hasWorker());
    s.advance(2000);
    QCOMPARE(s.sendTimes(), QList<qint64>{12000});
  }

  void followsARestartedWorker() {
    Setup s(NasType::tr);
    s.open();
    s.answerTrOk();
    s.advance(2000);
    QCOMPARE(s.inbox.sent.size(), 2);
    const PortId unanswered = *s.inbox.sent.last().mission.sendPort;
    // The worker is stopped while a request is under way; its successor has not announced its
    // inbox yet: nothing leaves.
    s.ctl->workers.first().sendPort.reset();
    s.advance(2000);
    QCOMPARE(s.inbox.sent.size(), 2);
    // The new worker's inbox: the next request goes there at once, without waiting for the
    // unanswered one's time-out, whose late answer is dropped.
    Inbox next;
    next.clock = &s.clock;
    s.ctl->workers.first().sendPort = next.port;
    s.advance(2000);
    QCOMPARE(s.inbox.sent.size(), 2);
    QCOMPARE(next.sent.size(), 1);
    QCOMPARE(next.sent.first().atMs, 6000);
    QVERIFY(*next.sent.first().mission.arguments() == (Json{{"uuid", 7}}));
    QVERIFY(!PortHub::instance().isOpen(unanswered));
    QVERIFY(s.poll->state().upSpeeds.last().time < s.clock.now());
    PortHub::instance().send(*next.sent.first().mission.sendPort,
                             MissionDataModel{std::nullopt, MissionType::taskDetail,
                                              okMsg(trDetailReply(trTorrent(7)))});
    Setup::settle();
    // Applied: the series have a point of this moment.
    QCOMPARE(s.poll->state().upSpeeds.last().time, s.clock.now());
    s.advance(2000);
    QCOMPARE(next.sent.size(), 2);
    QCOMPARE(s.redCount(), 0);
  }

  void copyIsTheScreensOwn() {
    Setup s(NasType::qb, 2);
    s.open();
    s.answer(MissionType::taskFiles,
             okMsg(R"([{"name":"only","size":1,"progress":1,"priority":7}])"));
    QCOMPARE(s.poll->state().task.files.size(), 1);
    QCOMPARE(s.task.files.size(), 2);
    QVERIFY(!s.poll->state().isHttp);
  }
};

QTEST_GUILESS_MAIN(TestTaskDetailPoll)
#include "tst_task_detail_poll.moc"
