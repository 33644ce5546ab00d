// The worker in its own thread with a fake client: handshake, polling loop, operations, stop;
// and the polls of a Transmission client against a scripted daemon.
#include "await_msg.h"
#include "data/taskctl_torrentlist.h"
#include "fake_downloader.h"
#include "generated/l10n.h"
#include "isolate/downloader/transmission.h"
#include "isolate/sent_list.h"
#include "isolate/worker_handle.h"
#include "list_replies.h"
#include "port_probe.h"
#include "scripted_http_server.h"

#include <QTest>

namespace {

// The uuid follows from the title, so "Box" and "Box2" are different servers. The URL is only a
// filler for the fake clients; ScriptedTransmission puts its own address in its place.
NasModel server(NasType kind, const QString& title = QStringLiteral("Box")) {
  NasModel nas;
  nas.uuid = QStringLiteral("uuid-") + title;
  nas.title = title;
  nas.type = kind;
  nas.url = QStringLiteral("http://127.0.0.1:1");
  return nas;
}

// `duration` is the wait between two polls in seconds. Ten is longer than the short waits in these
// tests, so they see one poll of the loop; tests about the loop itself pass 1, and those that want
// it out of the way pass 600.
GlobalConfig settings(qint64 duration = 10) {
  GlobalConfig c;
  c.refresh.duration = duration;
  return c;
}

// The result of send is dropped: a message to an inbox that is already closed is lost without a
// sign, so a test has to watch for the effect of what it posts.
void post(PortId inbox, WorkerMsgType type, decltype(WorkerMsg::data) data = std::monostate()) {
  PortHub::instance().send(inbox, WorkerMsg{type, std::move(data), std::nullopt});
}

// Without a reply port there is nobody to answer, which is how reloads are sent.
MissionDataModel request(MissionType type, Json args, std::optional<PortId> reply) {
  return MissionDataModel{reply, type, std::move(args)};
}

// A worker, its fake clients and the interface's port, as the interface would hold them.
struct Rig {
  // Shared with the clients that the worker makes in its own thread. That is why the tests go
  // through read() and count(), or take the script's mutex, instead of touching its fields.
  std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();
  PortProbe probe;
  std::unique_ptr<WorkerHandle> handle;
  // Stays 0 until created() has seen the worker announce its inbox.
  PortId inbox = 0;

  // Made in the body, when the probe already has the port that the worker is to report to.
  Rig() { handle = std::make_unique<WorkerHandle>(probe.port, fakeClients(script)); }
  // The same order as in the interface: the port is closed first, so that nothing the worker still
  // sends while stopping reaches the probe. The wait is bounded, so a worker that hangs can't hang
  // the test run.
  ~Rig() {
    probe.close();
    handle->stop();
    handle->wait(5000);
  }
  // The worker's first message carries its inbox. Nothing can be posted before it has arrived, so
  // every test with a Rig starts here or in working().
  bool created() {
    if (!QTest::qWaitFor([&] { return probe.inbox().has_value(); }, 5000)) return false;
    inbox = *probe.inbox();
    return true;
  }
  /// The interface's side of the handshake up to the first poll.
  bool working(NasType kind, GlobalConfig config = settings()) {
    // The order matters: a start without settings or without a server does nothing, and startWork
    // belongs after the login. The wait is for a login count of exactly 1, so this works once per
    // Rig. It returns as soon as startWork is posted, so the first poll may still be ahead.
    if (!created()) return false;
    post(inbox, WorkerMsgType::setGlobalConf, config);
    post(inbox, WorkerMsgType::setNasConf, server(kind));
    post(inbox, WorkerMsgType::start, config);
    if (!QTest::qWaitFor([&] { return probe.count(WorkerMsgType::loggedIn) == 1; }, 5000)) {
      return false;
    }
    post(inbox, WorkerMsgType::startWork);
    return true;
  }
  // The names of the actions in order of arrival. `action` is dereferenced unchecked, so this is
  // only for message types that carry one.
  QStringList kinds(WorkerMsgType type) const {
    QStringList out;
    for (const WorkerMsg& m : probe.envelopes(type)) {
      out << QLatin1String(downloaderActionNames.name(*m.action));
    }
    return out;
  }
};

// The three parts of the result are each wrapped in an array of one, as a multicall returns them.
// The first two stay empty and all statuses go into the third: for one status `a` the result is
// [[[]],[[]],[[a]]].
QByteArray aria2List(const QList<QByteArray>& statuses) {
  return R"({"id":"getTasklist","jsonrpc":"2.0","result":[[[]],[[]],[[)" + statuses.join(',') +
         "]]]}";
}

// `removed` is JSON text such as "[2]". When it is given, even as "[]", the body has the shape of
// a "recently-active" answer, which is merged into the list by id; without it, it is a whole list
// that replaces the one before.
QByteArray trList(const QList<QByteArray>& torrents, const char* removed = nullptr) {
  QByteArray out = R"({"arguments":{"torrents":[)" + torrents.join(',') + "]";
  if (removed) out += QByteArray(R"(,"removed":)") + removed;
  return out + R"(},"result":"success"})";
}

/// The torrentList message of one poll of `client` that gets `reply` as its list, a body that
/// prints as `print`; with `repeated`, the client knew that body again and read none.
std::optional<WorkerMsg> listOfPoll(FakeScript& script, FakeDownloader& client,
                                    const std::shared_ptr<TorrentList::SentList>& sent,
                                    const QByteArray& reply,
                                    std::optional<ReplyParser::BodyPrint> print = std::nullopt,
                                    bool repeated = false) {
  // A repeated reply has status 200 and a print but no data, so the worker has nothing to read and
  // must fall back on the tasks it sent before.
  DownloaderMsg list;
  if (!repeated) list.data = replyOf(reply);
  list.statusCode = 200;
  list.bodyPrint = print;
  list.repeated = repeated;
  // qBittorrent's torrents come with getNasData, the other kinds' with a call of their own.
  script.setReply(client.kind() == NasType::qb ? "getNasData" : "getTorrentList", list);
  // New for each poll, so the count below starts from 0. What lasts from one poll to the next is
  // `client` and `sent`, both owned by the caller.
  PortProbe probe;
  bool done = false;
  IsoLateWorker::workerLoopMission(
      settings(), client, server(client.kind()), probe.port, false,
      [&](WorkerState) { done = true; }, sent);
  // A poll sends nasData twice and then torrentList, so the third message is the list. For
  // qBittorrent this holds only if the client's `nextQbRid` is 12: with 11 the preferences add a
  // message, and the third would not be the list yet.
  if (!QTest::qWaitFor([&] { return done && probe.count(WorkerMsgType::dioData) >= 3; }, 5000))
    return std::nullopt;
  return probe.envelopes(WorkerMsgType::dioData).last();
}

/// A Transmission daemon as far as the polls reach it: session ids handed out by 409, and one
/// list of torrents, all of them named as recently active (as after a restart).
struct ScriptedTransmission {
  ScriptedHttpServer http;
  // A new client doesn't know this id, so its first request is answered with 409.
  QByteArray session = "s1";
  // Starts at 2 so that the renumbering to {1, 2} overlaps: 2 then means another torrent and 3 is
  // gone, which a merge by id would get wrong.
  QList<int> ids{2, 3};
  /// Per list asked for: "whole" or "recent".
  QStringList asked;
  /// Methods that fail once, with 500.
  QSet<QByteArray> failOnce;
  bool unreadableOnce = false;
  /// Runs when a list is asked for, before the daemon looks at the session id.
  std::function<void()> onList;

  ScriptedTransmission() {
    http.setHandler([this](const ScriptedRequest& r) {
      const Json body = Json::parse(r.body.toStdString());
      const QByteArray method = QByteArray::fromStdString(body["method"].get<std::string>());
      // The hook is taken out before it runs, so it runs for one request only. It comes ahead of
      // the session check so that a hook which changes the session makes this very request fail
      // with 409.
      if (method == "torrent-get" && onList) std::exchange(onList, nullptr)();
      // Returns before `asked` is touched: a list refused for its session id is not counted, only
      // the one sent again.
      if (r.header("X-Transmission-Session-Id") != session) {
        return ScriptedResponse::text(409, "<h1>409: Conflict</h1>")
            .withHeader("X-Transmission-Session-Id", session);
      }
      // Noted before the failures below, so a list that is then answered with 500 still counts as
      // asked for.
      if (method == "torrent-get")
        asked << (body["arguments"].contains("ids") ? "recent" : "whole");
      // QSet::remove returns true only if the method was in the set, so the check and the reset
      // are one step.
      if (failOnce.remove(method)) return ScriptedResponse::text(500, "Internal Server Error");
      if (method != "torrent-get")
        return ScriptedResponse::json(200, R"({"arguments":{},"result":"success"})");
      QList<QByteArray> torrents;
      for (int id : std::as_const(ids)) torrents << trTorrent(id);
      // An id that is text instead of a number: the body is good JSON with result "success", and
      // only reading the torrent fails.
      if (std::exchange(unreadableOnce, false)) torrents = {R"({"id":"x"})"};
      // The "removed" list is empty whatever happened to `ids`. A torrent that disappeared is
      // therefore never named, and only a whole list can get rid of it.
      return ScriptedResponse::json(
          200, trList(torrents, body["arguments"].contains("ids") ? "[]" : nullptr));
    });
  }
  // Takes the running server's address, so it works for a second login too.
  NasModel nas() const {
    NasModel n = server(NasType::tr);
    n.url = http.url("/transmission/");
    return n;
  }
};

}  // namespace

// The tests work on two levels. Those with a Rig run the worker in its thread and talk to it by
// messages alone, while others call IsoLateWorker::workerLoopMission directly, one poll at a time
// on the test's own thread, to see exactly what a single poll asks and sends. Absence is shown by
// waiting a while and counting again.
class TestIsoLateWorker : public QObject {
  Q_OBJECT
 private slots:
  void handshakeLogsInWithTheLastSettingsAndAFreshClient() {
    Rig rig;
    QVERIFY(rig.created());
    // The one message is the announcement of the inbox.
    QCOMPARE(rig.probe.received.size(), 1);
    // `start` before any settings: nothing happens.
    post(rig.inbox, WorkerMsgType::setNasConf, server(NasType::tr));
    post(rig.inbox, WorkerMsgType::start, settings());
    // Long enough for a login to have shown up if the start had been obeyed.
    QTest::qWait(200);
    QCOMPARE(rig.script->count("login"), 0);
    QCOMPARE(rig.probe.received.size(), 1);

    GlobalConfig config = settings();
    config.httpConf.timeout = 7;
    post(rig.inbox, WorkerMsgType::setGlobalConf, config);
    // The server isn't posted again: the worker kept the one from before the settings, so the
    // order of the two doesn't matter as long as both are there.
    post(rig.inbox, WorkerMsgType::start, settings());
    QTRY_COMPARE(rig.probe.count(WorkerMsgType::loggedIn), 1);
    const WorkerMsg loggedIn = rig.probe.envelopes(WorkerMsgType::loggedIn).first();
    QCOMPARE(std::get<QString>(loggedIn.data), QStringLiteral("login success"));
    // setNasConf made one client, each start a fresh one; the login ran on the newest.
    QCOMPARE(rig.script->read(&FakeScript::clientsMade), 2);
    // One login for two starts: the first start was ignored, and it made no client either.
    QCOMPARE(rig.script->count("login"), 1);
    // No polling before startWork.
    QTest::qWait(100);
    QCOMPARE(rig.script->count("getNasData"), 0);
  }

  void loginFailureAndMissingServerAreReported() {
    Rig rig;
    QVERIFY(rig.created());
    // No data means no server, which is reported like a failed login instead of being passed over.
    post(rig.inbox, WorkerMsgType::setNasConf);
    QTRY_COMPARE(rig.probe.count(WorkerMsgType::nasErr), 1);
    QCOMPARE(std::get<QString>(rig.probe.envelopes(WorkerMsgType::nasErr)[0].data),
             QStringLiteral("Unknown NAS type: null"));

    // A refused account is said as the server editor's test says it, in the settings' language.
    rig.script->setReply("login", DownloaderMsg::error(QStringLiteral("401 Unauthorized"), 401));
    GlobalConfig chinese = settings();
    chinese.userLang = UserLang::zh;
    post(rig.inbox, WorkerMsgType::setGlobalConf, chinese);
    post(rig.inbox, WorkerMsgType::setNasConf, server(NasType::qb));
    post(rig.inbox, WorkerMsgType::start, chinese);
    // The count includes the report from the missing server above, so the refused login is the
    // second, at index 1.
    QTRY_COMPARE(rig.probe.count(WorkerMsgType::nasErr), 2);
    QCOMPARE(std::get<QString>(rig.probe.envelopes(WorkerMsgType::nasErr)[1].data),
             S::forLanguage(UserLang::zh).authFailed(QStringLiteral("PASSWORD")));
  }

  void missionBeforeAnyServerGetsItsText_data() {
    QTest::addColumn<UserLang>("lang");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << UserLang::en
                        << "The downloader has not received its server configuration yet. Try "
                           "again, or disable and enable the server in the server list.";
    QTest::newRow("zh") << UserLang::zh
                        << QStringLiteral("未获取到 Downloader 配置，请尝试在 NAS 列表重启任务。");
  }
  void missionBeforeAnyServerGetsItsText() {
    QFETCH(UserLang, lang);
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(rig.created());
    GlobalConfig config = settings();
    config.userLang = lang;
    post(rig.inbox, WorkerMsgType::setGlobalConf, config);
    // A port of its own for the answer, apart from the port where the worker reports polls and
    // logins.
    PortProbe reply;
    post(rig.inbox, WorkerMsgType::mission,
         request(MissionType::pauseAndStart, Json{{"uuids", {1}}}, reply.port));
    // A reload has no reply port and gets nothing.
    post(rig.inbox, WorkerMsgType::mission,
         request(MissionType::reloadTaskList, Json{{"fullUpdate", true}}, std::nullopt));
    QTRY_COMPARE(reply.texts().size(), 1);
    QCOMPARE(reply.texts()[0], text);
    // A second answer would arrive in this time. The reload must not start a poll either, since
    // there is no client to ask.
    QTest::qWait(100);
    QCOMPARE(reply.received.size(), 1);
    QCOMPARE(rig.script->count("getNasData"), 0);
  }

  void everyLoginIsFollowedByWorkWithOneLoop() {
    Rig rig;
    QVERIFY(rig.working(NasType::tr, settings(1)));
    // The interface answers every login; a second and third startWork start no second loop.
    post(rig.inbox, WorkerMsgType::startWork);
    // The kind stays the same and only the title differs, so the worker can keep its client and
    // log in again with the edited copy.
    post(rig.inbox, WorkerMsgType::reloadNas, server(NasType::tr, QStringLiteral("Box2")));
    QTRY_COMPARE(rig.probe.count(WorkerMsgType::loggedIn), 2);
    post(rig.inbox, WorkerMsgType::startWork);
    // With one second between polls they fall at about 0, 1 and 2 seconds. A second loop would
    // bring the count to about 6, well over the limit of 4, which leaves room for the time that
    // passed before this wait.
    QTest::qWait(2600);
    // One poll at once, then one per second: 3 polls, never two at a time.
    const int polls = rig.script->count("getNasData");
    QVERIFY2(polls >= 3 && polls <= 4, qPrintable(QString::number(polls)));
    QCOMPARE(rig.script->read(&FakeScript::maxInFlightPolls), 1);
    // The relogin ran on the same client, with the edited copy.
    QCOMPARE(rig.script->read(&FakeScript::clientsMade), 2);
    // The script notes the server's title with each login, which shows that the edited copy was
    // used.
    QCOMPARE(rig.script->callsOf("login").last().detail, QStringLiteral("Box2"));
  }

  // `ops` are the client's calls in order and `sent` the messages that result. qBittorrent has no
  // list call of its own, yet a torrentList is sent all the same, made from its getNasData reply.
  void onePollPerKind_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<qint64>("qbRevision");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("sent");
    const QStringList three{"nasData", "nasData", "torrentList"};
    QTest::newRow("tr") << NasType::tr << qint64(0)
                        << QStringList{"getNasData", "getNasSpeedData", "getTorrentList"} << three;
    QTest::newRow("aria2") << NasType::aria2 << qint64(0)
                           << QStringList{"getNasData", "getNasSpeedData", "getTorrentList"}
                           << three;
    QTest::newRow("qb revision 12")
        << NasType::qb << qint64(12) << QStringList{"getNasData", "getNasSpeedData"} << three;
    // 12 and 11 differ by a single call: at 11 the preferences are asked for as well, which puts
    // one more nasData before the list.
    QTest::newRow("qb revision 11")
        << NasType::qb << qint64(11)
        << QStringList{"getNasData", "getPreferences", "getNasSpeedData"}
        << QStringList{"nasData", "nasData", "nasData", "torrentList"};
  }
  void onePollPerKind() {
    QFETCH(NasType, kind);
    QFETCH(qint64, qbRevision);
    QFETCH(QStringList, ops);
    QFETCH(QStringList, sent);
    auto script = std::make_shared<FakeScript>();
    // aria2 sends its counts as text. "x" is no number and is dropped without failing the poll, so
    // only the other two counts turn up in the list request below.
    script->setReply("getNasSpeedData",
                     fakeJson(R"({"result":{"numActive":"2","numStopped":"5","numWaiting":"x"}})"));
    auto client = std::make_unique<FakeDownloader>(kind, script);
    client->nextQbRid = qbRevision;
    PortProbe probe;
    std::optional<WorkerState> state;
    // Runs on the test's thread without a worker around it, so the state callback is the only sign
    // that the poll is over.
    IsoLateWorker::workerLoopMission(settings(), *client, server(kind), probe.port, false,
                                     [&](WorkerState s) { state = s; });
    QTRY_VERIFY(state.has_value());
    QCOMPARE(*state, WorkerState::working);
    // The messages go through the probe's port and can arrive after the state was reported, hence
    // a second wait.
    QTRY_COMPARE(probe.received.size(), sent.size());
    QStringList actions;
    for (const WorkerMsg& m : probe.envelopes(WorkerMsgType::dioData)) {
      actions << QLatin1String(downloaderActionNames.name(*m.action));
    }
    QCOMPARE(actions, sent);
    QStringList done = script->ops();
    // abortAll is left out because this test is about the order of the requests.
    done.removeAll("abortAll");
    QCOMPARE(done, ops);
    if (kind == NasType::aria2) {
      // The counts were set by the speeds before the list asked for them.
      QCOMPARE(script->callsOf("getTorrentList")[0].detail,
               QStringLiteral("0 numActive=2 numStopped=5"));
    }
    // The list moves `rid` on from 0 to 1. For Transmission that is what makes the next poll ask
    // for recently active torrents instead of all.
    if (kind != NasType::qb) QCOMPARE(client->rid, qint64(1));
  }

  // A list that replaces the server's list whole arrives converted; one that merges does not.
  void wholeListsArriveConverted_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("converted");
    // The names are files with recorded replies. In the rows with false the reply describes only
    // part of the list, so no complete list of tasks can be made from it alone.
    QTest::newRow("qb full") << NasType::qb << "qbittorrent-4.5.2-maindata-rid0.json" << true;
    QTest::newRow("qb increment") << NasType::qb << "qbittorrent-4.5.2-maindata-increment.json"
                                  << false;
    QTest::newRow("tr full") << NasType::tr << "transmission-3.00-torrent-get-full.json" << true;
    QTest::newRow("tr recently active")
        << NasType::tr << "transmission-3.00-torrent-get-recently-active.json" << false;
    QTest::newRow("aria2") << NasType::aria2 << "aria2-1.36.0-multicall.json" << true;
  }
  void wholeListsArriveConverted() {
    QFETCH(NasType, kind);
    QFETCH(QString, reply);
    QFETCH(bool, converted);
    auto script = std::make_shared<FakeScript>();
    DownloaderMsg list;
    list.data = fixture(qPrintable(reply));
    list.statusCode = 200;
    script->setReply(kind == NasType::qb ? "getNasData" : "getTorrentList", list);
    auto client = std::make_unique<FakeDownloader>(kind, script);
    client->nextQbRid = 12;
    PortProbe probe;
    bool done = false;
    // No SentList is passed here, so the poll has no earlier list to merge into. With one, as in
    // pollsSendOnlyWhatChanged, a recently active reply does arrive as a prepared list.
    IsoLateWorker::workerLoopMission(settings(), *client, server(kind), probe.port, false,
                                     [&](WorkerState) { done = true; });
    QTRY_VERIFY(done);
    // Checked first because last() on an empty list is not allowed, and the next line calls it
    // again and again while it waits.
    QTRY_VERIFY(!probe.envelopes(WorkerMsgType::dioData).isEmpty());
    QTRY_COMPARE(probe.envelopes(WorkerMsgType::dioData).last().action,
                 std::optional(DownloaderAction::torrentList));
    const WorkerMsg sent = probe.envelopes(WorkerMsgType::dioData).last();
    QCOMPARE(bool(sent.preparedList), converted);
    if (converted) {
      QVERIFY(!sent.preparedList->tasks.isEmpty());
      QCOMPARE(sent.preparedList->kind, kind);
      // The records carry the uuid of the server they were polled from, here "uuid-Box".
      QCOMPARE(sent.preparedList->tasks.first()->nasUUID, server(kind).uuid);
    }
  }

  // A list that reads as the one sent before goes as an unchanged mark; a changed one shares
  // the records of the tasks that did not change with the list sent before, so that the
  // interface handles only the tasks that changed.
  void pollsSendOnlyWhatChanged_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("unchanged");
    QTest::addColumn<QList<int>>("shared");  // per task of the second list: its place in the
                                             // first, or -1 for a new record
    QTest::addColumn<bool>("reloaded");      // a full reload was asked for between the two
    // The last argument is the download speed, so the rows with "7" change nothing else about task
    // b.
    const QByteArray a = aria2Status("a", "100", "10", "0"), b = aria2Status("b", "100", "10", "0");
    const QByteArray t1 = trTorrent(1), t2 = trTorrent(2), t3 = trTorrent(3);
    // Both elements read as before, so the list is marked unchanged and still carries both
    // records.
    QTest::newRow("aria2 the same") << NasType::aria2 << aria2List({a, b}) << aria2List({a, b})
                                    << true << QList<int>{0, 1} << false;
    QTest::newRow("aria2 one speed")
        << NasType::aria2 << aria2List({a, b}) << aria2List({a, aria2Status("b", "100", "10", "7")})
        << false << QList<int>{0, -1} << false;
    // Both records are shared, but their places are swapped. The order is part of the list, so
    // this counts as a change.
    QTest::newRow("aria2 another order") << NasType::aria2 << aria2List({a, b}) << aria2List({b, a})
                                         << false << QList<int>{1, 0} << false;
    // Task b keeps its record, which was at place 1 of the first list, and task a is simply
    // missing.
    QTest::newRow("aria2 one gone")
        << NasType::aria2 << aria2List({a, b}) << aria2List({b}) << false << QList<int>{1} << false;
    QTest::newRow("tr full, the same")
        << NasType::tr << trList({t1, t2, t3}) << trList({t1, t2, t3}) << true
        << QList<int>{0, 1, 2} << false;
    // The reply names only t1, yet the list sent has all three: what is not named stays as it was.
    QTest::newRow("tr recently active, the same")
        << NasType::tr << trList({t1, t2, t3}) << trList({t1}, "[]") << true << QList<int>{0, 1, 2}
        << false;
    QTest::newRow("tr recently active, nothing")
        << NasType::tr << trList({t1, t2, t3}) << trList({}, "[]") << true << QList<int>{0, 1, 2}
        << false;
    // Transmission names torrents for a while after any activity: one that reads as before
    // keeps its place, a changed one comes first.
    QTest::newRow("tr recently active, the same, kept in place")
        << NasType::tr << trList({t1, t2, t3}) << trList({t3, t2}, "[]") << true
        << QList<int>{0, 1, 2} << false;
    // Torrent 3 has a new speed, so it gets a new record at the front. Torrents 1 and 2 follow in
    // their old order, which gives -1, 0, 1.
    QTest::newRow("tr recently active, changed, to the front")
        << NasType::tr << trList({t1, t2, t3})
        << trList({trTorrent(3, R"(,"rateDownload":9)")}, "[]") << false << QList<int>{-1, 0, 1}
        << false;
    // Only "removed" takes a torrent out. The others close up around it: places 0 and 2 of the
    // first list remain.
    QTest::newRow("tr recently active, removed")
        << NasType::tr << trList({t1, t2, t3}) << trList({}, "[2]") << false << QList<int>{0, 2}
        << false;
    // Torrent 1 differs only by "x", which no record holds, so it reads as before and keeps its
    // record and place. Torrent 2 has really changed and moves to the front. The result is the new
    // record, then t1, then t3: -1, 0, 2.
    QTest::newRow("tr recently active, changed")
        << NasType::tr << trList({t1, t2, t3})
        << trList({trTorrent(1, R"(,"x":1)"), trTorrent(2, R"(,"rateDownload":9)")}, "[]") << false
        << QList<int>{-1, 0, 2} << false;
    // For an increment that names nothing the list is marked unchanged and holds no tasks at all,
    // unlike Transmission's unchanged lists above, which carry them all.
    QTest::newRow("qb increment naming nothing")
        << NasType::qb << QByteArray(kQbBase) + R"("h1":)" + qbTorrent("one") + "}}"
        << QByteArray(R"({"rid":13,"server_state":{"dl_info_speed":0},"torrents":{}})") << true
        << QList<int>{} << false;
    // A qBittorrent full update is sent whole, with the records of the one before for the tasks
    // that read the same; so is every whole list after a full reload.
    const auto qbFull = [](const QByteArray& second) {
      return QByteArray(kQbBase) + R"("h1":)" + qbTorrent("one") + R"(,"h2":)" + second + "}}";
    };
    const QByteArray two = qbTorrent("two"), twoFaster = qbTorrent("two", R"(,"dlspeed":9)");
    // Not marked unchanged although both records are shared. Sharing spares work on the tasks,
    // while the mark would let the whole list be skipped.
    QTest::newRow("qb full, the same")
        << NasType::qb << qbFull(two) << qbFull(two) << false << QList<int>{0, 1} << false;
    QTest::newRow("qb full, one speed")
        << NasType::qb << qbFull(two) << qbFull(twoFaster) << false << QList<int>{0, -1} << false;
    QTest::newRow("qb full, one speed, after a full reload")
        << NasType::qb << qbFull(two) << qbFull(twoFaster) << false << QList<int>{0, -1} << true;
    QTest::newRow("aria2 one speed, after a full reload")
        << NasType::aria2 << aria2List({a, b}) << aria2List({a, aria2Status("b", "100", "10", "7")})
        << false << QList<int>{0, -1} << true;
    // The same replies as in "tr full, the same", but now the mark is false. After a full reload
    // the list has to go out as a new one even if nothing in it changed; the records are still
    // reused.
    QTest::newRow("tr full, the same, after a full reload")
        << NasType::tr << trList({t1, t2, t3}) << trList({t1, t2, t3}) << false
        << QList<int>{0, 1, 2} << true;
  }

  void pollsSendOnlyWhatChanged() {
    QFETCH(NasType, kind);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, unchanged);
    QFETCH(QList<int>, shared);
    QFETCH(bool, reloaded);
    auto script = std::make_shared<FakeScript>();
    FakeDownloader client(kind, script);
    // Skips the preferences step, so that the third message of a qBittorrent poll is its list.
    client.nextQbRid = 12;
    // The memory between the two polls. With a new one for the second poll there would be nothing
    // to compare with, and no record could be shared.
    const auto sent = std::make_shared<TorrentList::SentList>();
    const auto before = listOfPoll(*script, client, sent, first);
    QVERIFY(before && before->preparedList);
    QVERIFY(!before->preparedList->unchanged);
    const QList<TaskPtr> firstTasks = before->preparedList->tasks;
    // Stands for a full reload: what was sent no longer counts as known to the interface, but the
    // records remain available for sharing.
    if (reloaded) sent->forget();
    const auto after = listOfPoll(*script, client, sent, second);
    QVERIFY(after && after->preparedList);
    QCOMPARE(after->preparedList->unchanged, unchanged);
    QList<int> places;
    // Finds a record by its address, not by its contents: a task read anew gives -1 even if all
    // its values are equal.
    for (const TaskPtr& t : after->preparedList->tasks) places << int(firstTasks.indexOf(t));
    QCOMPARE(places, shared);
  }

  // The worker lets go of the records of the tasks that a qBittorrent increment names: the
  // interface holds newer ones, and the next full update reads them afresh.
  void aQbIncrementLetsGoOfTheRecordsItNames() {
    auto script = std::make_shared<FakeScript>();
    FakeDownloader client(NasType::qb, script);
    client.nextQbRid = 12;
    const auto sent = std::make_shared<TorrentList::SentList>();
    const QByteArray full =
        QByteArray(kQbBase) + R"("h1":)" + qbTorrent("one") + R"(,"h2":)" + qbTorrent("two") + "}}";
    const auto first = listOfPoll(*script, client, sent, full);
    QVERIFY(first && first->preparedList);
    const QList<TaskPtr> firstTasks = first->preparedList->tasks;
    // Names h2 with a new speed, and h3, which was never in the list, as removed. Neither may
    // upset the list that is held.
    QVERIFY(listOfPoll(*script, client, sent,
                       R"({"rid":13,"torrents":{"h2":{"dlspeed":9}},"torrents_removed":["h3"]})"));
    const auto again = listOfPoll(*script, client, sent, full);
    QVERIFY(again && again->preparedList);
    QList<int> places;
    for (const TaskPtr& t : again->preparedList->tasks) places << int(firstTasks.indexOf(t));
    // The last reply has the same text as the first. h1 was not named in between and keeps its
    // record, whereas h2 is read into a new one although nothing about it differs from the first
    // reply.
    QCOMPARE(places, (QList<int>{0, -1}));
  }

  // A reply that repeats the last one is not read again; after a full reload it is sent whole.
  void aRepeatedReplyIsSentWholeAfterAFullReload_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("aria2") << NasType::aria2 << aria2List({aria2Status("a", "100", "10", "0")});
    // The speed makes torrent 1 differ from the whole list sent before it, so the first poll with
    // this reply is a real change and only the second one a repeat.
    QTest::newRow("tr recently active")
        << NasType::tr << trList({trTorrent(1, R"(,"rateDownload":9)")}, "[]");
  }
  void aRepeatedReplyIsSentWholeAfterAFullReload() {
    QFETCH(NasType, kind);
    QFETCH(QByteArray, reply);
    auto script = std::make_shared<FakeScript>();
    FakeDownloader client(kind, script);
    const auto sent = std::make_shared<TorrentList::SentList>();
    // A recently active reply needs a list to be merged into, so Transmission starts with a whole
    // one. An aria2 reply is whole in itself.
    const QByteArray whole = kind == NasType::tr ? trList({trTorrent(1), trTorrent(2)}) : reply;
    QList<bool> unchanged;
    QList<qsizetype> sizes;
    // A failed QVERIFY leaves only the lambda. The lists then come out too short and the
    // comparisons at the end fail as well.
    const auto poll = [&](const QByteArray& body) {
      const auto msg = listOfPoll(*script, client, sent, body);
      QVERIFY(msg && msg->preparedList);
      unchanged << msg->preparedList->unchanged;
      sizes << msg->preparedList->tasks.size();
    };
    poll(whole);
    poll(reply);
    poll(reply);
    sent->forget();
    poll(whole);
    poll(whole);
    const qsizetype n = kind == NasType::tr ? 2 : 1;
    // aria2 gets the same body five times: new, repeated, repeated, new again after forget,
    // repeated. Transmission differs in the second poll only, where the reply brings torrent 1
    // with a new speed.
    QCOMPARE(unchanged, (QList<bool>{false, kind == NasType::aria2, true, false, true}));
    // The recently active replies name one torrent, but the lists sent hold both, as the reply is
    // merged.
    QCOMPARE(sizes, (QList<qsizetype>{n, n, n, n, n}));
  }

  // A list body the client knows again by its print is not read: the tasks sent go again,
  // unchanged. Each poll asks with the print of the body the list sent was made from, and with
  // none after a full reload.
  void aKnownListBodyIsNotRead() {
    auto script = std::make_shared<FakeScript>();
    FakeDownloader client(NasType::aria2, script);
    const auto sent = std::make_shared<TorrentList::SentList>();
    const QByteArray a = aria2List({aria2Status("a", "100", "10", "0")});
    const QByteArray b = aria2List({aria2Status("b", "100", "10", "0")});
    // The numbers mean nothing and only have to differ. `printB2` belongs to the same list as
    // `printB`, as if the daemon had written it in another way.
    const ReplyParser::BodyPrint printA{1, 2}, printB{3, 4}, printB2{5, 6};
    QList<std::optional<ReplyParser::BodyPrint>> asked;
    QList<bool> unchanged;
    QList<QList<TaskPtr>> lists;
    const auto poll = [&](const QByteArray& reply, ReplyParser::BodyPrint print, bool repeated) {
      const auto msg = listOfPoll(*script, client, sent, reply, print, repeated);
      QVERIFY(msg && msg->preparedList);
      // Set by the worker during this poll, so it is the print of the body behind the list sent
      // before, not the print that was just passed in.
      asked << client.sentListBody;
      unchanged << msg->preparedList->unchanged;
      lists << msg->preparedList->tasks;
    };
    poll(a, printA, false);
    // With `repeated` the empty reply is never looked at. The client says that the body is the
    // known one, and that must be enough.
    poll({}, printA, true);
    poll(b, printB, false);
    // The body has another print, so it is read, and the tasks turn out to be the same. The list
    // is unchanged, but the new print has to be kept, or the next poll would ask with an outdated
    // one and read the body again.
    poll(b, printB2, false);  // the same list, written otherwise
    poll({}, printB2, true);
    sent->forget();
    // Without a print to ask with, the client can't answer that it knows the body, so it is read
    // and sent in full.
    poll(b, printB, false);
    using P = std::optional<ReplyParser::BodyPrint>;
    // Polls 2 and 3 both ask with `printA`, since the repeated reply in poll 2 left the known body
    // as it was. Poll 4 asks with `printB`, poll 5 with the rewritten body's print, and the last
    // one with none.
    QCOMPARE(asked, (QList<P>{P(), printA, printA, printB, printB2, P()}));
    QCOMPARE(unchanged, (QList<bool>{false, true, false, true, true, false}));
    QCOMPARE(lists[1], lists[0]);
    QCOMPARE(lists[4], lists[2]);
    QVERIFY(lists[2] != lists[0]);
  }

  // An element that changed only in what no record holds is sent as the record sent before,
  // and read again so in the polls that follow; a real change after that is seen.
  void anElementReadAgainGivesTheRecordSent_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<QByteArrayList>("polls");
    // "x" is a field that no record holds. It appears in the second poll and stays, and only the
    // fourth poll changes something real, the speed from 0 to 3.
    QTest::newRow("aria2") << NasType::aria2
                           << QByteArrayList{
                                  aria2List({aria2Status("a", "100", "10", "0")}),
                                  aria2List({aria2Status("a", "100", "10", "0", R"(,"x":"1")")}),
                                  aria2List({aria2Status("a", "100", "10", "0", R"(,"x":"1")")}),
                                  aria2List({aria2Status("a", "100", "10", "3", R"(,"x":"1")")})};
    // Torrent 2 is the last one of the whole list. It stays there while it reads the same and
    // moves to the front once its speed changes.
    QTest::newRow("tr recently active")
        << NasType::tr
        << QByteArrayList{trList({trTorrent(1), trTorrent(2)}),
                          trList({trTorrent(2, R"(,"x":1)")}, "[]"),
                          trList({trTorrent(2, R"(,"x":1)")}, "[]"),
                          trList({trTorrent(2, R"(,"x":1,"rateDownload":3)")}, "[]")};
  }
  void anElementReadAgainGivesTheRecordSent() {
    QFETCH(NasType, kind);
    QFETCH(QByteArrayList, polls);
    auto script = std::make_shared<FakeScript>();
    FakeDownloader client(kind, script);
    const auto sent = std::make_shared<TorrentList::SentList>();
    QList<TaskPtr> lists[4];
    QList<bool> unchanged;
    for (int i = 0; i < 4; ++i) {
      const auto msg = listOfPoll(*script, client, sent, polls[i]);
      QVERIFY(msg && msg->preparedList);
      lists[i] = msg->preparedList->tasks;
      unchanged << msg->preparedList->unchanged;
    }
    // The third poll is the one that could go wrong: the element's text differs from the first
    // poll's but equals the second's, and the answer must again be the record that was sent first.
    QCOMPARE(unchanged, (QList<bool>{false, true, true, false}));
    const TaskPtr& last = lists[0].last();
    QCOMPARE(lists[1].last(), last);
    QCOMPARE(lists[2].last(), last);
    // Compares with first(), because a changed Transmission torrent is put at the front. For aria2
    // there is one task, so first and last are the same.
    QVERIFY(lists[3].first() != last);
    QCOMPARE(lists[3].first()->speedModel.dl, qint64(3));
  }

  // Transmission's recently active tasks are merged into the list by id: whenever the worker
  // cannot know that its list is the daemon's, the next list is asked for whole.
  void aTransmissionListIsWholeWhenTheWorkerCannotKnowIt() {
    // Each case disturbs the daemon or the client right before the third of four polls. `asked`
    // then tells from which list on the worker gave up its own copy.
    struct Case {
      const char* name;
      std::function<void(ScriptedTransmission&, Transmission&)> beforeThirdPoll;
      QStringList asked;
    };
    // Undisturbed, one whole list is enough for good.
    const QStringList steady{"whole", "recent", "recent", "recent"};
    // The worker notices before the third list is asked for, so that one is already whole.
    const QStringList thirdWhole{"whole", "recent", "whole", "recent"};
    // The third list itself goes wrong. The worker learns of it too late for this poll, and the
    // next poll asks for a whole list.
    const QStringList fourthWhole{"whole", "recent", "recent", "whole"};
    // Five lists for four polls: the third poll drops its recently active list and asks for a
    // whole one right away.
    const QStringList askedAgain{"whole", "recent", "recent", "whole", "recent"};
    const QList<Case> cases{
        {"nothing happened", {}, steady},
        // Restarted after a task was removed: the others are numbered afresh.
        {"a new session id",
         [](ScriptedTransmission& d, Transmission&) {
           // The first request of the third poll meets the new session with a 409. By the time the
           // list is due the client knows that the daemon restarted, so it doesn't ask for
           // recently active torrents.
           d.session = "s2";
           d.ids = {1, 2};
         },
         thirdWhole},
        {"a new login",
         [](ScriptedTransmission& d, Transmission& c) {
           // The daemon is the same and nothing was lost, but the client can't tell that from a
           // login, so it starts over with a whole list.
           QVERIFY(!awaitMsg([&](auto done) { c.relogin(c.config, d.nas(), done); }).failed());
         },
         thirdWhole},
        {"a failed step before the list",
         [](ScriptedTransmission& d, Transmission&) { d.failOnce << "session-stats"; }, thirdWhole},
        {"a failed list",
         [](ScriptedTransmission& d, Transmission&) { d.failOnce << "torrent-get"; }, fourthWhole},
        {"a list that could not be read",
         [](ScriptedTransmission& d, Transmission&) { d.unreadableOnce = true; }, fourthWhole},
        // The list is the first request to meet the restarted daemon: its recently active
        // tasks are not merged, the list is asked for again at once.
        {"a new session id met by the list",
         [](ScriptedTransmission& d, Transmission&) {
           d.onList = [&d] {
             // Runs while the third list request is being answered, so that request gets the 409.
             // The client sends it again with the new id, which is noted as "recent", and then
             // drops the result for a whole list.
             d.session = "s2";
             d.ids = {1, 2};
           };
         },
         askedAgain},
        // Trackers shown while a list without them is under way.
        {"trackers asked for during a list",
         [](ScriptedTransmission& d, Transmission& c) {
           d.onList = [&c] {
             // The request under way was made without trackers. Merging its answer would leave
             // torrents without theirs, so a whole list with trackers follows at once.
             GlobalConfig shown = c.config;
             shown.show.task.tracker = true;
             c.setConfig(shown);
           };
         },
         askedAgain},
    };
    for (const Case& test : cases) {
      // Daemon and client are new for each case, so a changed session or a tracker setting doesn't
      // leak into the next one.
      ScriptedTransmission daemon;
      Transmission client;
      // The first request gets a 409 with "s1" and the login is done with that. No list is asked
      // for, so `asked` is still empty when the polls begin.
      QVERIFY(
          !awaitMsg([&](auto done) { client.relogin(settings(), daemon.nas(), done); }).failed());
      // Lives through all four polls, as in the worker; it holds the list that recently active
      // torrents are merged into.
      const auto sent = std::make_shared<TorrentList::SentList>();
      PortProbe probe;
      for (int poll = 0; poll < 4; ++poll) {
        // Counted from 0, so 2 is the third poll. The first case has no hook, and calling an empty
        // std::function would throw.
        if (poll == 2 && test.beforeThirdPoll) test.beforeThirdPoll(daemon, client);
        bool done = false;
        IsoLateWorker::workerLoopMission(
            settings(), client, daemon.nas(), probe.port, false, [&](WorkerState) { done = true; },
            sent);
        // Each poll has to end before the next begins: the loop doesn't check for polls that
        // overlap.
        QVERIFY2(QTest::qWaitFor([&] { return done; }, 5000), test.name);
      }
      QVERIFY2(daemon.asked == test.asked,
               qPrintable(QString::fromLatin1(test.name) + ": " + daemon.asked.join(u' ')));
      // The list the worker holds is the daemon's, ghosts of an old session none.
      const auto lists = [&] {
        QList<WorkerMsg> out;
        for (const WorkerMsg& m : probe.envelopes()) {
          // Picks by action and not by message type, so an error sent in place of a list counts
          // too. That is why the case of the failed list also comes to 4.
          if (m.action == DownloaderAction::torrentList) out << m;
        }
        return out;
      };
      // One per poll, even where five lists were asked for: the dropped one is never sent on.
      QTRY_COMPARE(lists().size(), 4);
      const WorkerMsg last = lists().last();
      // Whatever happened in the third poll, the fourth must end with a readable list.
      QVERIFY2(last.preparedList, test.name);
      QList<int> listed;
      for (const TaskPtr& t : last.preparedList->tasks) listed << int(t->id);
      // Changed torrents are moved to the front, so the order says nothing about correctness here.
      std::sort(listed.begin(), listed.end());
      // After the renumbering to {1, 2} a leftover torrent 3 would show up here. No reply names it
      // as removed, so only the whole list can have cleared it.
      QVERIFY2(listed == daemon.ids, test.name);
    }
  }

  void failedStepsAreSentAsErrorsAndQbAuthEndsTheLoop() {
    Rig rig;
    rig.script->setReply("getNasData", DownloaderMsg::error(QStringLiteral("Connection refused")));
    {
      QMutexLocker lock(&rig.script->mutex);
      // Under the mutex because the worker's thread uses the script at the same time.
      rig.script->refusedLogins = 4;
    }
    QVERIFY(rig.working(NasType::qb, settings(1)));
    QTRY_COMPARE(rig.probe.count(WorkerMsgType::snackErr), 2);
    // One failed getNasData gives two errors, because qBittorrent's list would have come from the
    // same reply.
    QCOMPARE(rig.kinds(WorkerMsgType::snackErr), (QStringList{"nasData", "torrentList"}));
    QCOMPARE(std::get<QString>(rig.probe.envelopes(WorkerMsgType::snackErr)[0].data),
             QStringLiteral("Connection refused"));
    // The speeds of qBittorrent: data without content.
    QCOMPARE(rig.probe.count(WorkerMsgType::dioData), 1);
    // More refused logins than allowed: the loop has ended; a reload still polls once.
    QTest::qWait(1500);
    // The wait was longer than the interval of one second, so a loop still running would have
    // polled again by now.
    QCOMPARE(rig.script->count("getNasData"), 1);
    post(rig.inbox, WorkerMsgType::mission,
         request(MissionType::reloadTaskList, Json::object(), std::nullopt));
    // Ending the loop doesn't end the worker: it still takes missions, and a reload asked for by
    // the user polls again.
    QTRY_COMPARE(rig.script->count("getNasData"), 2);
  }

  void theIntervalIsReadAtEachWait() {
    Rig rig;
    // Keeps each poll short but not instant, so that the gaps between polls are mostly the wait
    // itself.
    rig.script->setDelay("getNasData", 50);
    QVERIFY(rig.working(NasType::tr, settings(1)));
    // The list is the last call of a poll, so the wait of one second follows directly, and the new
    // settings reach the worker during it.
    QTRY_COMPARE(rig.script->count("getTorrentList"), 1);
    // The wait already begun keeps its second; the next one takes the new three.
    post(rig.inbox, WorkerMsgType::setGlobalConf, settings(3));
    // The three polls take about 1 + 3 seconds in all, plus the delays, which is too close to the
    // five seconds that QTRY_COMPARE allows.
    QTRY_COMPARE_WITH_TIMEOUT(rig.script->count("getNasData"), 3, 8000);
    const auto polls = rig.script->callsOf("getNasData");
    const qint64 firstGap = polls[1].atMs - polls[0].atMs;
    const qint64 secondGap = polls[2].atMs - polls[1].atMs;
    // Generous for a slow machine, but clearly below the three seconds that would mean the running
    // wait had been lengthened.
    QVERIFY2(firstGap < 2200, qPrintable(QString::number(firstGap)));
    QVERIFY2(secondGap > 2900, qPrintable(QString::number(secondGap)));
  }

  void reloadsDuringAPollRunAfterItAndJoin() {
    Rig rig;
    // Holds the first poll open long enough for all three reloads to arrive while it runs.
    rig.script->setDelay("getNasData", 300);
    QVERIFY(rig.working(NasType::tr));
    QTRY_COMPARE(rig.script->count("getNasData"), 1);
    // The full one stands in the middle, so that neither "the first wins" nor "the last wins"
    // would pass: one full request among those that join makes the poll full.
    for (bool full : {false, true, false}) {
      post(rig.inbox, WorkerMsgType::mission,
           request(MissionType::reloadTaskList, Json{{"fullUpdate", full}}, std::nullopt));
    }
    QTRY_COMPARE(rig.script->count("getTorrentList"), 2);
    // Time for a poll too many to show up. The loop's own next one is ten seconds away and can't
    // be mistaken for it.
    QTest::qWait(500);
    // The three reloads became one poll after the loop's, a full one.
    QCOMPARE(rig.script->count("getNasData"), 2);
    QCOMPARE(rig.script->read(&FakeScript::maxInFlightPolls), 1);
    // The detail begins with the client's `rid`. The loop's poll had moved it to 1, so a 0 here
    // shows that it was reset for a full update.
    QCOMPARE(rig.script->callsOf("getNasData")[1].detail, QStringLiteral("0"));
    QCOMPARE(rig.script->callsOf("getTorrentList")[1].detail.left(1), QStringLiteral("0"));
  }

  // `answers` are the types of the messages that come back and `op` is the client's call to wait
  // for. For qBittorrent one detail request is answered in four parts; the other kinds answer in
  // one.
  void answersPerMissionAndKind_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("op");
    QTest::newRow("qb detail") << NasType::qb << MissionType::taskDetail
                               << QStringList{"taskDetail", "taskTrackers", "taskFiles",
                                              "taskPeers"}
                               << "getTaskPeerDetail";
    QTest::newRow("tr detail") << NasType::tr << MissionType::taskDetail
                               << QStringList{"taskDetail"} << "getTorrentDetail";
    QTest::newRow("aria2 detail") << NasType::aria2 << MissionType::taskDetail
                                  << QStringList{"taskDetail"} << "getTorrentDetail";
    QTest::newRow("tr pause") << NasType::tr << MissionType::pauseAndStart
                              << QStringList{"pauseAndStart"} << "pauseAndStart";
    QTest::newRow("aria2 global limit")
        << NasType::aria2 << MissionType::setGlobalSpeedLimit << QStringList{"setGlobalSpeedLimit"}
        << "setGlobalSpeedLimit";
    // Settings changes are answered too, refusals included: a failure is never silent.
    for (MissionType setting : {MissionType::setDownloadDir, MissionType::setUploadLimit,
                                MissionType::setDownloadLimit, MissionType::setShareLimits}) {
      const QString name = QString(missionTypeNames.name(setting));
      // QTest::addRow builds the row's name from a format, so each setting is shown separately in
      // the results.
      QTest::addRow("qb %s", missionTypeNames.name(setting))
          << NasType::qb << setting << QStringList{name} << name;
    }
    QTest::newRow("tr share limits") << NasType::tr << MissionType::setShareLimits
                                     << QStringList{"setShareLimits"} << "setShareLimits";
  }
  void answersPerMissionAndKind() {
    QFETCH(NasType, kind);
    QFETCH(MissionType, type);
    QFETCH(QStringList, answers);
    QFETCH(QString, op);
    Rig rig;
    // With ten minutes between polls only the first one runs, and the loop stays out of the way.
    QVERIFY(rig.working(kind, settings(600)));
    PortProbe reply;
    // One map for each kind, each naming its own, so that the map that reaches the client can be
    // recognised. Details use "uuid" and actions "uuids", so both are there and one request fits
    // all rows.
    const Json args{{"uuid", "abc"},
                    {"uuids", {"abc"}},
                    {"additionalTr", {{"kind", "tr"}}},
                    {"additionalQb", {{"kind", "qb"}}},
                    {"additionalAria2", {{"kind", "aria2"}}}};
    post(rig.inbox, WorkerMsgType::mission, request(type, args, reply.port));
    QTRY_COMPARE(rig.script->count(op), 1);
    // The call being made doesn't mean that its answer has arrived. The wait also gives surplus
    // answers time to appear.
    QTest::qWait(150);
    QStringList got;
    for (const MissionDataModel& a : reply.answers()) {
      // An answer has no reply port of its own, so it can't be taken for a new request.
      QVERIFY(!a.sendPort);
      QVERIFY(a.answer());
      got << QLatin1String(missionTypeNames.name(a.type));
    }
    // Both sides are sorted because the order in which the parts of a detail arrive is not
    // promised.
    got.sort();
    answers.sort();
    QCOMPARE(got, answers);
    // Details are left out because they take a single uuid and no map.
    if (type != MissionType::taskDetail) {
      // Only the map of the server's own kind reaches the client.
      const QString detail = rig.script->callsOf(op)[0].detail;
      QVERIFY2(detail.startsWith(QStringLiteral("{\"kind\":\"%1\"} [\"abc\"]")
                                     .arg(QLatin1String(nasTypeNames.name(kind)))),
               qPrintable(detail));
    }
  }

  void kindsOfAnswerAreNoOperations_data() {
    QTest::addColumn<UserLang>("lang");
    QTest::addColumn<QString>("text");
    QTest::newRow("en")
        << UserLang::en
        << "Unknown task type: taskFiles. Please report this bug to the developers.";
    QTest::newRow("zh") << UserLang::zh
                        << QStringLiteral("未知的任务类型：taskFiles，请上报 Bug 给开发者。");
  }
  void kindsOfAnswerAreNoOperations() {
    QFETCH(UserLang, lang);
    QFETCH(QString, text);
    Rig rig;
    GlobalConfig config = settings(600);
    config.userLang = lang;
    QVERIFY(rig.working(NasType::tr, config));
    PortProbe reply;
    // taskFiles labels one part of a qBittorrent detail answer. Sent as a request it must be
    // refused with a text, or whoever waits on the reply port would wait for good.
    post(rig.inbox, WorkerMsgType::mission,
         request(MissionType::taskFiles, Json{{"uuids", {1}}}, reply.port));
    QTRY_COMPARE(reply.texts().size(), 1);
    QCOMPARE(reply.texts()[0], text);
  }

  void anEditedKindGetsAClientOfThatKind() {
    Rig rig;
    QVERIFY(rig.working(NasType::tr, settings(600)));
    // Another kind this time, so the old client can't be kept as it is in
    // everyLoginIsFollowedByWorkWithOneLoop.
    post(rig.inbox, WorkerMsgType::reloadNas, server(NasType::aria2));
    QTRY_COMPARE(rig.probe.count(WorkerMsgType::loggedIn), 2);
    QCOMPARE(rig.script->callsOf("login").last().kind, NasType::aria2);
    // Retried because the old client may be released a little after the login of the new one is
    // reported.
    QTRY_COMPARE(rig.script->read(&FakeScript::clientsAlive), 1);
  }

  void stopWithARequestInFlightSendsNothingMoreAndJoins() {
    auto script = std::make_shared<FakeScript>();
    auto probe = std::make_unique<PortProbe>();
    auto reply = std::make_unique<PortProbe>();
    // Built by hand instead of with a Rig, because the test needs to close the ports and stop the
    // worker itself, at a moment of its choosing.
    WorkerHandle handle(probe->port, fakeClients(script));
    QTRY_VERIFY(probe->inbox().has_value());
    const PortId inbox = *probe->inbox();
    post(inbox, WorkerMsgType::setGlobalConf, settings(1));
    post(inbox, WorkerMsgType::setNasConf, server(NasType::qb));
    post(inbox, WorkerMsgType::start, settings(1));
    QTRY_COMPARE(probe->count(WorkerMsgType::loggedIn), 1);
    // Set after the login so that the handshake is quick. Three seconds is far more than the limit
    // for stopping below, so a worker that waited for its replies would fail the test.
    script->setDelay("getNasData", 3000);
    for (const char* op :
         {"getTorrentDetail", "getTaskTrackerDetail", "getTaskFileDetail", "getTaskPeerDetail"}) {
      script->setDelay(op, 3000);
    }
    post(inbox, WorkerMsgType::startWork);
    post(inbox, WorkerMsgType::mission,
         request(MissionType::taskDetail, Json{{"uuid", "abc"}}, reply->port));
    // Both counts must be 1 before stopping: then a poll and a detail request are in flight at the
    // same time.
    QTRY_COMPARE(script->count("getNasData"), 1);
    QTRY_COMPARE(script->count("getTorrentDetail"), 1);
    const qsizetype before = probe->received.size();
    // A running worker also calls abortAll, so what counts is that stopping adds one more call,
    // not the total.
    const int abortsBefore = script->count("abortAll");

    // As the interface does it: its ports first, then the worker.
    probe->close();
    reply->close();
    QElapsedTimer clock;
    clock.start();
    handle.stop();
    QVERIFY(handle.wait(1000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(script->count("abortAll"), abortsBefore + 1);
    // The clients are gone by the time wait returns, so nothing of the worker is left that could
    // still use the script.
    QCOMPARE(script->read(&FakeScript::clientsAlive), 0);
    // The worker's inbox went with it; a message to it is dropped.
    QVERIFY(!PortHub::instance().isOpen(inbox));
    // send reports the closed port by returning false. Code that sends to a worker has to expect
    // this, since the worker can end at any time.
    QVERIFY(!PortHub::instance().send(inbox, WorkerMsg{WorkerMsgType::startWork, {}, {}}));
    // Lets messages that were already queued be delivered, if there are any, before the probes are
    // counted.
    QTest::qWait(300);
    QCOMPARE(probe->received.size(), before);
    QCOMPARE(reply->received.size(), 0);
  }

  void stopBeforeTheWorkerStartedStillEndsIt() {
    PortProbe probe;
    // A default ClientFactory will do, since no server is ever posted and so no client is asked
    // for.
    auto handle = std::make_unique<WorkerHandle>(probe.port, ClientFactory());
    probe.close();
    // Comes directly after the constructor, so the thread may not have begun its work. The request
    // to stop must not get lost in that gap.
    handle->stop();
    QVERIFY(handle->wait(1000));
    handle.reset();
    QTest::qWait(50);
    // Not even the announcement of the inbox gets through, because the port was closed before the
    // test's event loop ran.
    QCOMPARE(probe.received.size(), 0);
  }
};

// Supplies the event loop without a GUI. The ports deliver through it, so the worker's messages
// reach the probes only while a test is waiting.
QTEST_GUILESS_MAIN(TestIsoLateWorker)
#include "tst_iso_late_worker.moc"
