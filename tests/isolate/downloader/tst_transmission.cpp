/*
 * Runs a real Transmission client over HTTP against a scripted server and checks both the requests
 * it sends and the message it makes of each answer. A test puts replies in the server's queue, or
 * installs a handler that answers every request, then logs in, calls one operation through
 * awaitMsg and compares the returned message with the requests the server recorded. The login uses
 * up a reply of its own, so its reply has to be queued before the one under test, and requests[0]
 * is then the login. Server and client are made anew for each test and data row, so no session id
 * or request carries over.
 */
#include "await_msg.h"
#include "isolate/downloader/transmission.h"
#include "scripted_http_server.h"

#include <QtTest>

namespace {

// The smallest body that counts as a success for the login and for the operations alike. The
// "result" key is needed: rpcAnswers shows that a body without it becomes an error.
const QByteArray kSuccess = R"({"arguments":{},"result":"success"})";

// The daemon's way of handing out a session id. The id travels in the header; the HTML body has no
// part in it.
ScriptedResponse conflict(const QByteArray& id) {
  return ScriptedResponse::text(409, "<h1>409: Conflict</h1>")
      .withHeader("X-Transmission-Session-Id", id);
}

// The password has letters outside ASCII on purpose: "ä" is one byte in Latin-1 and two in UTF-8,
// so the Authorization check fails if the client encodes with anything but UTF-8. `nas.auth` is
// dereferenced at once, which relies on a default NasModel already holding one.
NasModel server(const QString& url) {
  NasModel nas;
  nas.title = "Box";
  nas.type = NasType::tr;
  nas.url = url;
  nas.auth->account.user = "admin";
  nas.auth->account.passwd = "pässwörd";
  return nas;
}

// Parsing first makes a comparison blind to whitespace. simpleActions compares the raw bytes
// instead, where the exact text counts.
Json bodyOf(const ScriptedRequest& r) {
  return Json::parse(r.body.toStdString());
}

}  // namespace

class TestTransmission : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedHttpServer> http;
  std::unique_ptr<Transmission> client;

  // Blocks until the client calls `done`, which is why the lambda may capture by reference.
  DownloaderMsg login(const QString& path = "/transmission/") {
    return awaitMsg(
        [&](auto done) { client->relogin(GlobalConfig{}, server(http->url(path)), done); });
  }

 private slots:
  // QtTest runs this before each test function and again before each row of its data.
  void init() {
    http = std::make_unique<ScriptedHttpServer>();
    client = std::make_unique<Transmission>();
  }
  void cleanup() {
    // The client goes before the server, so that it is never left with a connection to a server
    // that no longer exists.
    client.reset();
    http.reset();
  }

  void loginLearnsSessionIdAndIsNotResent() {
    // Two replies are queued but the login takes only the first: the 409 already brings the
    // session id, which is all the login needs. The second one stays in the queue for
    // getNasSpeedData below.
    http->enqueue(conflict("sid-1"));
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    // No slash at the end here, unlike login's default path; the request must still go to
    // "/transmission/rpc".
    const DownloaderMsg msg = login("/transmission");
    QVERIFY2(!msg.failed(), describe(msg));
    QCOMPARE(msg.ok, QString("login success"));
    QCOMPARE(client->sessionId, QString("sid-1"));
    QCOMPARE(http->requests.size(), 1);
    const ScriptedRequest& first = http->requests[0];
    QCOMPARE(first.path, QByteArray("/transmission/rpc"));
    // Qt treats a null and an empty QByteArray as equal, so this holds whether the header is
    // missing or sent empty.
    QCOMPARE(first.header("X-Transmission-Session-Id"), QByteArray(""));
    QCOMPARE(first.header("Authorization"),
             "Basic " + QString("admin:pässwörd").toUtf8().toBase64());
    QCOMPARE(first.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    QCOMPARE(bodyOf(first),
             Json({{"method", "session-get"}, {"arguments", Json::object()}, {"tag", ""}}));

    const DownloaderMsg next = awaitMsg([&](auto done) { client->getNasSpeedData(done); });
    QVERIFY2(!next.failed(), describe(next));
    QVERIFY(next.document());
    QCOMPARE(http->requests[1].header("X-Transmission-Session-Id"), QByteArray("sid-1"));
  }

  // An empty `url` stands for the scripted server's own address, and `status` 0 means that the
  // client refuses the URL before any request is made.
  void loginFailures_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("wrong password") << "" << 401 << "The server answered 401 Unauthorized.";
    QTest::newRow("ftp") << "ftp://nas" << 0
                         << "Bad URL scheme \"ftp\", must be start with \"http(s)\".";
    QTest::newRow("no host") << "http://" << 0 << "URL host is empty.";
  }
  void loginFailures() {
    QFETCH(QString, url);
    QFETCH(int, status);
    QFETCH(QString, err);
    // Queued for every row, but only "wrong password" uses it. In the other two rows it stays in
    // the queue, and the request count of 0 below proves that nothing went out.
    http->enqueue(ScriptedResponse::text(401, "<h1>401: Unauthorized</h1>"));
    NasModel nas = server(url.isEmpty() ? http->url("/transmission/") : url);
    const DownloaderMsg msg =
        awaitMsg([&](auto done) { client->relogin(GlobalConfig{}, nas, done); });
    QCOMPARE(msg.err, err);
    QCOMPARE(msg.statusCode.value_or(0), status);
    QCOMPARE(http->requests.size(), status ? 1 : 0);
  }

  // The kind is checked before anything is sent, so the good URL and account make no difference.
  void loginOfAnotherKind() {
    NasModel nas = server(http->url());
    nas.type = NasType::aria2;
    const DownloaderMsg msg =
        awaitMsg([&](auto done) { client->relogin(GlobalConfig{}, nas, done); });
    QCOMPARE(msg.err, QString("not tr"));
    QCOMPARE(http->requests.size(), 0);
  }

  // A daemon restart hands out a new session id: the operation is sent once more with it.
  void conflictDuringOperationRenewsAndResendsOnce() {
    // A plain 200 logs in without handing out a session id, so "sid-2" below can only come from
    // the conflict. The requests are then: 0 the login, 1 the action refused with 409, 2 the same
    // action again.
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    QVERIFY(!login().failed());
    http->enqueue(conflict("sid-2"));
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      client->torrentSimpleActionWithType(MissionType::pauseAndStart, Json{{"pause", true}},
                                          Json::array({7}), done);
    });
    QVERIFY2(!msg.failed() && msg.document(), describe(msg));
    // An empty `ok` tells the answer to the action itself from the text that the client gives when
    // it only renewed its session id, as in secondConflictCompletesWithoutData.
    QCOMPARE(msg.ok, std::nullopt);
    QCOMPARE(http->requests.size(), 3);
    QCOMPARE(http->requests[2].header("X-Transmission-Session-Id"), QByteArray("sid-2"));
    QCOMPARE(http->requests[2].body, http->requests[1].body);
    QCOMPARE(client->sessionId, QString("sid-2"));
  }

  // The resend happens once. After a second 409 the client keeps the newer id and finishes with
  // neither an error nor a document, so a caller that checks only failed() would take it for data.
  void secondConflictCompletesWithoutData() {
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    QVERIFY(!login().failed());
    http->enqueue(conflict("sid-2"));
    http->enqueue(conflict("sid-3"));
    // Bait for a third attempt: a client that tried again would get a document here and the
    // request count would be 4.
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    const DownloaderMsg msg = awaitMsg([&](auto done) { client->getNasData(done); });
    QCOMPARE(msg.err, std::nullopt);
    QCOMPARE(msg.ok, QString("Get session id successed"));
    QVERIFY(std::holds_alternative<std::monostate>(msg.data));
    QCOMPARE(client->sessionId, QString("sid-3"));
    // Leaves time for a late resend to arrive before the requests are counted.
    QTest::qWait(100);
    QCOMPARE(http->requests.size(), 3);
  }

  // All rows answer with HTTP status 200, so the error has to come from the body. An empty `err`
  // marks the row that succeeds.
  void rpcAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("err");
    QTest::newRow("success") << kSuccess << "";
    QTest::newRow("daemon refuses")
        << QByteArray(R"({"arguments":{},"result":"invalid argument"})") << "invalid argument";
    QTest::newRow("no result") << QByteArray(R"({"arguments":{}})")
                               << "The server's reply has no result.";
    QTest::newRow("not an object")
        << QByteArray("[1]") << "The server's reply is not a JSON object.";
    QTest::newRow("not json") << QByteArray("<html>") << "The server's reply is not a JSON object.";
  }
  void rpcAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(QString, err);
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    QVERIFY(!login().failed());
    http->enqueue(ScriptedResponse::json(200, body));
    const DownloaderMsg msg = awaitMsg([&](auto done) { client->getNasData(done); });
    QCOMPARE(msg.err.value_or(QString()), err);
    QCOMPARE(msg.statusCode, 200);
    // A document is handed over exactly when there is no error, so callers can use either as the
    // test for success.
    QCOMPARE(msg.document() != nullptr, err.isEmpty());
  }

  // The list asks for "trackerStats" by the settings the worker holds now, not at login.
  void listFieldsFollowCurrentSettings() {
    // A handler instead of a queue, since this test sends many requests and looks only at what
    // they ask for.
    http->setHandler([](const ScriptedRequest&) { return ScriptedResponse::json(200, kSuccess); });
    QVERIFY(!login().failed());
    auto listArguments = [&] {
      awaitMsg([&](auto done) { client->getTorrentList(done); });
      return bodyOf(http->requests.last())["arguments"];
    };
    Json args = listArguments();
    // 26 fields without trackers and no "ids", which asks for all torrents. With `rid` at 1 the
    // same call asks for "recently-active" only.
    QCOMPARE(args["fields"].size(), 26u);
    QVERIFY(!args.contains("ids"));
    // Written straight into the client, past setConfig, to show that the fields are worked out
    // anew for each request.
    client->config.show.task.tracker = true;
    client->rid = 1;
    args = listArguments();
    QCOMPARE(args["fields"].size(), 27u);
    QCOMPARE(args["fields"].back(), "trackerStats");
    QCOMPARE(args["ids"], "recently-active");

    // Also while a tracker filter is set or the filter sheet's tracker tab is open; the first
    // list that asks for them is a whole one, so that every task gets its trackers.
    const auto asksTrackers = [&] {
      const Json fields = listArguments()["fields"];
      return fields.size() == 27u && fields.back() == "trackerStats";
    };
    GlobalConfig config = client->config;
    config.show.task.tracker = false;
    client->setConfig(config);
    QVERIFY(!asksTrackers());
    config.filter.trackers = {"tracker.example"};
    // Put back to 1 by hand, so that a whole list can only be the doing of setConfig. Here
    // trackers go from unwanted to wanted and asksWholeList turns true; at the next change they
    // are wanted before and after, and it stays false.
    client->rid = 1;
    client->setConfig(config);
    QVERIFY(client->asksWholeList());
    QVERIFY(asksTrackers());
    config.filter.trackers.clear();
    config.trackersInView = true;
    client->rid = 1;
    client->setConfig(config);
    QVERIFY(!client->asksWholeList());  // asked for already: the incremental lists go on
    QVERIFY(asksTrackers());
    config.trackersInView = false;
    client->setConfig(config);
    QVERIFY(!asksTrackers());

    // The detail request carries "trackerStats" although the settings at this point keep it out of
    // the lists.
    awaitMsg([&](auto done) { client->getTorrentDetail(5, done); });
    const Json detail = bodyOf(http->requests.last());
    QCOMPARE(detail["method"], "torrent-get");
    QCOMPARE(detail["arguments"]["fields"].size(), 39u);
    QCOMPARE(detail["arguments"]["fields"][26], "trackerStats");
    QCOMPARE(detail["arguments"]["ids"], Json::array({5}));
  }

  // `sent` is compared byte for byte, so the order of the keys counts too: "method", "arguments",
  // "tag", with "ids" first among the arguments.
  void simpleActions_data() {
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<QByteArray>("sent");
    // "pause" false picks torrent-start over a stop, and nothing of the map is passed on: both
    // "pause" and "x" are gone from the request.
    QTest::newRow("start sends only ids")
        << MissionType::pauseAndStart << QByteArray(R"({"pause":false,"x":1})")
        << QByteArray("[1,2]")
        << QByteArray(R"({"method":"torrent-start","arguments":{"ids":[1,2]},"tag":""})");
    QTest::newRow("remove with data")
        << MissionType::taskRemove << QByteArray(R"({"delete-local-data":true})")
        << QByteArray("[3]")
        << QByteArray(
               R"({"method":"torrent-remove","arguments":{"ids":[3],"delete-local-data":true},"tag":""})");
    // The map is laid over the ids given separately: [9] takes the place of [3], and "ids" keeps
    // its position at the front.
    QTest::newRow("map ids replace ids")
        << MissionType::torrentSet << QByteArray(R"({"ids":[9],"uploadLimit":5})")
        << QByteArray("[3]")
        << QByteArray(
               R"({"method":"torrent-set","arguments":{"ids":[9],"uploadLimit":5},"tag":""})");
    // An empty id list leaves the "ids" key out altogether instead of sending [], and a null map
    // counts as an empty one.
    QTest::newRow("no ids, no map")
        << MissionType::setGlobalSpeedLimit << QByteArray("null") << QByteArray("[]")
        << QByteArray(R"({"method":"session-set","arguments":{},"tag":""})");
    QTest::newRow("rename")
        << MissionType::taskRename << QByteArray(R"({"path":"a","name":"b"})") << QByteArray("[4]")
        << QByteArray(
               R"({"method":"torrent-rename-path","arguments":{"ids":[4],"path":"a","name":"b"},"tag":""})");
  }
  void simpleActions() {
    QFETCH(MissionType, type);
    QFETCH(QByteArray, arguments);
    QFETCH(QByteArray, ids);
    QFETCH(QByteArray, sent);
    http->setHandler([](const ScriptedRequest&) { return ScriptedResponse::json(200, kSuccess); });
    QVERIFY(!login().failed());
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      client->torrentSimpleActionWithType(type, Json::parse(arguments.toStdString()),
                                          Json::parse(ids.toStdString()), done);
    });
    QVERIFY2(!msg.failed(), describe(msg));
    QCOMPARE(http->requests.last().body, sent);
  }

  // A torrent the server already has is answered "success" with "torrent-duplicate": not added.
  void addTorrentAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("err");
    QTest::newRow("added")
        << QByteArray(
               R"({"arguments":{"torrent-added":{"id":3,"name":"a.iso"}},"result":"success"})")
        << "";
    QTest::newRow("duplicate")
        << QByteArray(
               R"({"arguments":{"torrent-duplicate":{"id":3,"name":"a.iso"}},"result":"success"})")
        << "torrent-duplicate: the server already has this torrent (a.iso); nothing was added.";
    // Without a name the parentheses are left out, not printed empty.
    QTest::newRow("duplicate without a name")
        << QByteArray(R"({"arguments":{"torrent-duplicate":{"id":3}},"result":"success"})")
        << "torrent-duplicate: the server already has this torrent; nothing was added.";
    QTest::newRow("refused")
        << QByteArray(R"({"arguments":{},"result":"invalid or corrupt torrent file"})")
        << "invalid or corrupt torrent file";
  }
  void addTorrentAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(QString, err);
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    QVERIFY(!login().failed());
    http->enqueue(ScriptedResponse::json(200, body));
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      client->torrentSimpleActionWithType(MissionType::addTorrent, Json{{"filename", "magnet:?x"}},
                                          Json::array(), done);
    });
    QCOMPARE(msg.err.value_or(QString()), err);
  }

  void refusedActionsSendNothing_data() {
    QTest::addColumn<MissionType>("type");
    // Each type gets a row of its own, named after the type, so a failure shows which one was let
    // through.
    for (MissionType t :
         {MissionType::taskDetail, MissionType::reloadTaskList, MissionType::setUploadLimit,
          MissionType::setShareLimits, MissionType::removeTags, MissionType::addTags,
          MissionType::toggleSpeedLimitsMode}) {
      QTest::newRow(missionTypeNames.name(t)) << t;
    }
  }
  void refusedActionsSendNothing() {
    QFETCH(MissionType, type);
    http->enqueue(ScriptedResponse::json(200, kSuccess));
    QVERIFY(!login().failed());
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      client->torrentSimpleActionWithType(type, Json::object(), Json::array({1}), done);
    });
    QCOMPARE(msg.err, "Box can't do this action: " + QString(missionTypeNames.name(type)) + ".");
    // The one request is the login; the refusal is made locally, with the server's title "Box" in
    // its text.
    QCOMPARE(http->requests.size(), 1);
  }

  void setTypeMakesTheKindsClient() {
    NasModel nas;
    nas.type = NasType::tr;
    auto made = Downloader::setType(nas);
    QVERIFY(dynamic_cast<Transmission*>(made.get()));
    // A client fresh from setType holds no `httpClient` yet.
    QVERIFY(!made->httpClient);
  }
};

// A QCoreApplication is enough here: sockets and timers need its event loop, but no window. The
// .moc include below is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestTransmission)
#include "tst_transmission.moc"
