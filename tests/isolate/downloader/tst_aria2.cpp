#include "await_msg.h"
#include "isolate/downloader/aria2.h"
#include "scripted_http_server.h"

#include <QtTest>

namespace {

ScriptedResponse rpc(int status, QByteArray body) {
  return ScriptedResponse::json(status, std::move(body), "application/json-rpc");
}

const QByteArray kVersion = R"({"id":"login","jsonrpc":"2.0","result":{"version":"1.36.0"}})";

NasModel server(const QString& url, const QString& secret) {
  NasModel nas;
  nas.title = "Box";
  nas.type = NasType::aria2;
  nas.url = url;
  nas.auth->account.token = secret;
  return nas;
}

Json bodyOf(const ScriptedRequest& r) {
  return Json::parse(r.body.toStdString());
}

}  // namespace

class TestAria2 : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedHttpServer> http;
  std::unique_ptr<Aria2> client;

  DownloaderMsg login(const QString& secret = "s3cret") {
    return awaitMsg(
        [&](auto done) { client->relogin(GlobalConfig{}, server(http->url("/"), secret), done); });
  }

 private slots:
  void init() {
    http = std::make_unique<ScriptedHttpServer>();
    client = std::make_unique<Aria2>();
  }
  void cleanup() {
    client.reset();
    http.reset();
  }

  void loginCallsGetVersionWithTheSecret() {
    http->enqueue(rpc(200, kVersion));
    const DownloaderMsg msg = login();
    QVERIFY2(!msg.failed(), describe(msg));
    QCOMPARE(msg.ok, QString("login success"));
    QCOMPARE(msg.statusCode, 200);
    QVERIFY(msg.document());
    const ScriptedRequest& r = http->requests.value(0);
    QCOMPARE(r.path, QByteArray("/jsonrpc"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    QCOMPARE(bodyOf(r), Json({{"jsonrpc", "2.0"},
                              {"id", "login"},
                              {"method", "aria2.getVersion"},
                              {"params", {"token:s3cret"}}}));
  }

  void loginFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("err");
    QTest::newRow("wrong secret")
        << 400
        << QByteArray(
               R"({"id":"login","jsonrpc":"2.0","error":{"code":1,"message":"Unauthorized"}})")
        << "Unauthorized";
    QTest::newRow("text body") << 500 << QByteArray("broken") << "broken";
    QTest::newRow("no result")
        << 200
        << QByteArray(R"({"id":"login","jsonrpc":"2.0","error":{"code":2,"message":"nope"}})")
        << "nope";
  }
  void loginFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, err);
    http->enqueue(rpc(status, body));
    const DownloaderMsg msg = login();
    QCOMPARE(msg.err, err);
    QCOMPARE(msg.statusCode, status);
    QCOMPARE(msg.ok, std::nullopt);
  }

  void loginOfAnotherKind() {
    NasModel nas = server(http->url(), "x");
    nas.type = NasType::tr;
    const DownloaderMsg msg =
        awaitMsg([&](auto done) { client->relogin(GlobalConfig{}, nas, done); });
    QCOMPARE(msg.err, QString("not aria2"));
    QCOMPARE(http->requests.size(), 0);
  }

  void listAndDetailMulticalls() {
    http->setHandler([](const ScriptedRequest&) { return rpc(200, R"({"id":"x","result":[]})"); });
    QVERIFY(!login("").failed());
    awaitMsg([&](auto done) { client->getTorrentList(done); });
    const Json list = bodyOf(http->requests.last());
    QCOMPARE(list["id"], "getTasklist");
    QCOMPARE(list["method"], "system.multicall");
    // Only the members the list conversion reads: aria2 would send every one, a piece
    // bitfield of each started task included.
    const Json keys = Json::parse(R"(["gid","infoHash","status","seeder","totalLength",
        "completedLength","uploadLength","downloadSpeed","uploadSpeed","dir","errorMessage",
        "files","bittorrent"])");
    QCOMPARE(
        list["params"],
        Json::array({Json::array({
            {{"methodName", "aria2.tellStopped"}, {"params", Json::array({"token:", 0, 0, keys})}},
            {{"methodName", "aria2.tellWaiting"}, {"params", Json::array({"token:", 0, 0, keys})}},
            {{"methodName", "aria2.tellActive"}, {"params", Json::array({"token:", keys})}},
        })}));
    client->numStopped = 4;
    client->numWaiting = 2;
    awaitMsg([&](auto done) { client->getTorrentList(done); });
    QCOMPARE(bodyOf(http->requests.last())["params"][0][1]["params"][2], 2);
    QCOMPARE(bodyOf(http->requests.last())["params"][0][0]["params"][2], 4);

    awaitMsg([&](auto done) { client->getTorrentDetail("abc", done); });
    const Json detail = bodyOf(http->requests.last());
    QCOMPARE(detail["id"], "noid");
    QCOMPARE(detail["params"][0].size(), 5u);
    QCOMPARE(detail["params"][0][4],
             Json::parse(R"({"methodName":"aria2.getOption","params":["token:","abc"]})"));
  }

  void batches_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QStringList>("failed");  // each failed call's id and message
    QTest::newRow("all pass")
        << QByteArray(
               R"([{"id":"a","result":"a"},{"id":"b","result":"b"},{"id":"c","result":"c"}])")
        << ""
        << "" << QStringList{};
    QTest::newRow("one of three fails")
        << QByteArray(
               R"([{"id":"a","result":"a"},{"id":"b","error":{"code":1,"message":"GID b is not found"}},{"id":"c","result":"c"}])")
        << ""
        << "任务完成，但有部分失败：[GID b is not found]" << QStringList{"b: GID b is not found"};
    QTest::newRow("all fail")
        << QByteArray(
               R"([{"id":"a","error":{"code":1,"message":"m1"}},{"id":"b","error":{"code":1,"message":"m2"}},{"id":"c","error":{"code":1,"message":"m3"}}])")
        << "[m1, m2, m3]"
        << "" << QStringList{"a: m1", "b: m2", "c: m3"};
    // A call is known by the id its answer gives, wherever the answer stands; an answer without
    // one stands for the call in its place.
    QTest::newRow("answers out of order")
        << QByteArray(
               R"([{"id":"c","error":{"code":1,"message":"m3"}},{"id":null,"error":{"code":1,"message":"m2"}},{"id":"a","result":"a"}])")
        << ""
        << "任务完成，但有部分失败：[m3, m2]" << QStringList{"c: m3", "b: m2"};
  }
  void batches() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, err);
    QFETCH(QString, ok);
    QFETCH(QStringList, failed);
    http->enqueue(rpc(200, kVersion));
    QVERIFY(!login().failed());
    http->enqueue(rpc(200, reply));
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      client->torrentSimpleActionWithType(MissionType::pauseAndStart, {{"pause", true}},
                                          Json::array({"a", "b", "c"}), done);
    });
    QCOMPARE(msg.err.value_or(QString()), err);
    QCOMPARE(msg.ok.value_or(QString()), ok);
    QCOMPARE(msg.calls, qsizetype(3));
    QStringList failedCalls;
    for (const auto& call : msg.failedCalls) failedCalls << call.id + ": " + call.message;
    QCOMPARE(failedCalls, failed);
    QVERIFY(msg.document());
    const Json sent = bodyOf(http->requests.last());
    QCOMPARE(sent.size(), 3u);
    QCOMPARE(
        sent[1],
        Json::parse(
            R"({"jsonrpc":"2.0","id":"b","method":"aria2.pause","params":["token:s3cret","b"]})"));
  }

  void simpleActions_data() {
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<QByteArray>("arguments");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("unpause")
        << MissionType::pauseAndStart << QByteArray("{}")
        << QByteArray(
               R"([{"jsonrpc":"2.0","id":"g1","method":"aria2.unpause","params":["token:k","g1"]}])");
    QTest::newRow("remove, empty map")
        << MissionType::taskRemove << QByteArray("null")
        << QByteArray(
               R"([{"jsonrpc":"2.0","id":"g1","method":"aria2.remove","params":["token:k","g1"]}])");
    QTest::newRow("purge")
        << MissionType::taskRemove << QByteArray(R"({"isPurge":true})")
        << QByteArray(
               R"([{"jsonrpc":"2.0","id":"g1","method":"aria2.removeDownloadResult","params":["token:k","g1"]}])");
    QTest::newRow("location")
        << MissionType::changeLocation << QByteArray(R"({"option":{"dir":"/d"}})")
        << QByteArray(
               R"([{"jsonrpc":"2.0","id":"g1","method":"aria2.changeOption","params":["token:k","g1",{"dir":"/d"}]}])");
    QTest::newRow("add")
        << MissionType::addTorrent
        << QByteArray(
               R"({"method":"aria2.addUri","params":[["magnet:?xt=urn:btih:aa"],{"dir":"/d"}]})")
        << QByteArray(
               R"({"jsonrpc":"2.0","id":"noid","method":"aria2.addUri","params":["token:k",["magnet:?xt=urn:btih:aa"],{"dir":"/d"}]})");
    QTest::newRow("global limits")
        << MissionType::setGlobalSpeedLimit
        << QByteArray(R"({"params":{"max-overall-download-limit":"1K"}})")
        << QByteArray(
               R"({"jsonrpc":"2.0","id":"noid","method":"aria2.changeGlobalOption","params":["token:k",{"max-overall-download-limit":"1K"}]})");
  }
  void simpleActions() {
    QFETCH(MissionType, type);
    QFETCH(QByteArray, arguments);
    QFETCH(QByteArray, sent);
    http->setHandler([](const ScriptedRequest& r) {
      return rpc(200, r.body.startsWith('[') ? R"([{"id":"g1","result":"OK"}])"
                                             : R"({"id":"noid","result":"OK"})");
    });
    QVERIFY(!login("k").failed());
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      client->torrentSimpleActionWithType(type, Json::parse(arguments.toStdString()),
                                          Json::array({"g1"}), done);
    });
    QVERIFY2(!msg.failed(), describe(msg));
    QCOMPARE(http->requests.last().body, sent);
  }

  void refusals() {
    http->enqueue(rpc(200, kVersion));
    QVERIFY(!login().failed());
    for (MissionType t :
         {MissionType::torrentReannounce, MissionType::taskDetail, MissionType::setFilePrio,
          MissionType::setDownloadDir, MissionType::toggleSpeedLimitsMode}) {
      const DownloaderMsg msg = awaitMsg([&](auto done) {
        client->torrentSimpleActionWithType(t, Json::object(), Json::array({"g"}), done);
      });
      QCOMPARE(msg.err, "Box can't do this action: " + QString(missionTypeNames.name(t)) + ".");
    }
    QCOMPARE(http->requests.size(), 1);
  }

  void statusMapping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TorrentStatus>("status");
    QTest::newRow("active") << "active" << TorrentStatus::downloading;
    QTest::newRow("waiting") << "waiting" << TorrentStatus::queuedDL;
    QTest::newRow("paused") << "paused" << TorrentStatus::paused;
    QTest::newRow("error") << "error" << TorrentStatus::error;
    QTest::newRow("complete") << "complete" << TorrentStatus::stalledUP;
    QTest::newRow("removed") << "removed" << TorrentStatus::removed;
    QTest::newRow("letter case") << "Active" << TorrentStatus::unknown;
    QTest::newRow("other") << "seeding" << TorrentStatus::unknown;
  }
  void statusMapping() {
    QFETCH(QString, text);
    QFETCH(TorrentStatus, status);
    QCOMPARE(getAria2Status(text), status);
  }
};

QTEST_GUILESS_MAIN(TestAria2)
#include "tst_aria2.moc"
