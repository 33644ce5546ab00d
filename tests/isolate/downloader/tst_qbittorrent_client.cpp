// The qBittorrent client against a scripted loopback server, for what a real daemon does not
// show: the headers of the login, a login without a cookie, the status checks, when file parts
// are read, and the Web API version read once per login.
#include "isolate/downloader/makeDio/make_dio_qb.h"
#include "isolate/downloader/toDio/qb_form.h"
#include "qb_test_support.h"
#include "scripted_http_server.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace qbtest;

namespace {

ScriptedResponse loginOk(QByteArray cookie = "SID=fresh; HttpOnly; path=/; SameSite=Strict") {
  ScriptedResponse r = ScriptedResponse::text(200, "Ok.");
  if (!cookie.isEmpty()) r.withHeader("set-cookie", cookie);
  return r;
}

bool isLogin(const ScriptedRequest& r) {
  return r.path == "/api/v2/auth/login";
}

bool isVersion(const ScriptedRequest& r) {
  return r.path == "/api/v2/app/webapiVersion";
}

/// A daemon of Web API `version` (qBittorrent 4.5.2's by default) that answers everything else
/// with `other`.
std::function<ScriptedResponse(const ScriptedRequest&)> qbDaemon(
    ScriptedResponse other, QByteArray version = "2.8.19",
    QByteArray cookie = "SID=fresh; HttpOnly; path=/; SameSite=Strict") {
  return [=](const ScriptedRequest& r) {
    if (isLogin(r)) return loginOk(cookie);
    if (isVersion(r)) return ScriptedResponse::text(200, version);
    return other;
  };
}

QByteArrayList paths(const ScriptedHttpServer& server) {
  QByteArrayList out;
  for (const ScriptedRequest& r : server.requests) out << r.path;
  return out;
}

int logins(const ScriptedHttpServer& server) {
  int n = 0;
  for (const ScriptedRequest& r : server.requests) n += isLogin(r);
  return n;
}

}  // namespace

class TestQbittorrentClient : public QObject {
  Q_OBJECT

 private slots:
  void loginCarriesNoCookie() {
    ScriptedHttpServer server;
    server.setHandler(qbDaemon(ScriptedResponse::json(200, R"({"rid":7})")));
    auto client = qbClient(qbNas(server.url("/"), "admin", "pw"));
    client->cookie = QStringLiteral("SID=old");
    QVERIFY(MakeDio::makeDioQb(*client).isEmpty());

    const DownloaderMsg msg = await([&](auto done) { client->login(done); });
    QCOMPARE(msg.ok, QStringLiteral("login success"));
    QCOMPARE(server.requests.size(), 2);
    const ScriptedRequest& login = server.requests[0];
    QCOMPARE(login.method, QByteArray("POST"));
    QVERIFY(!login.hasHeader("Cookie"));
    QCOMPARE(login.header("Referer"), server.url("/").toUtf8());
    QVERIFY(login.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY(login.body.contains("name=\"username\"\r\n\r\nadmin\r\n"));
    QVERIFY(login.body.contains("name=\"password\"\r\n\r\npw\r\n"));

    QCOMPARE(client->cookie, QStringLiteral("SID=fresh; HttpOnly; path=/; SameSite=Strict"));
    // The version is asked in the new session.
    QCOMPARE(server.requests[1].method, QByteArray("GET"));
    QCOMPARE(server.requests[1].target, QByteArray("/api/v2/app/webapiVersion"));
    QCOMPARE(server.requests[1].header("Cookie"),
             QByteArray("SID=fresh; HttpOnly; path=/; SameSite=Strict"));
    QVERIFY(!await([&](auto done) { client->getNasData(done); }).failed());
    QCOMPARE(server.requests[2].header("Cookie"),
             QByteArray("SID=fresh; HttpOnly; path=/; SameSite=Strict"));
    QCOMPARE(server.requests[2].target, QByteArray("/api/v2/sync/maindata?rid=0"));
    QCOMPARE(client->rid, 7);
  }

  // A request without a cookie logs in first and asks for revision 0; a login that succeeds
  // without handing out a cookie ends the wait with an error instead of logging in forever.
  void cookieWait() {
    ScriptedHttpServer server;
    QByteArray cookie;
    server.setHandler([&](const ScriptedRequest& r) {
      return qbDaemon(ScriptedResponse::json(200, R"({"rid":3})"), "2.8.19", cookie)(r);
    });
    auto client = qbClient(qbNas(server.url(), "admin", "pw"));
    const DownloaderMsg none = await([&](auto done) { client->getNasData(done); });
    QVERIFY(none.failed());
    QVERIFY2(none.err->contains("no session cookie"), qPrintable(*none.err));
    settle(1200);
    QCOMPARE(logins(server), 1);
    QCOMPARE(server.requests.size(), 1);

    cookie = "SID=abc";
    const DownloaderMsg msg = await([&](auto done) { client->getNasData(done); });
    QVERIFY(!msg.failed());
    QCOMPARE(paths(server), (QByteArrayList{"/api/v2/auth/login", "/api/v2/auth/login",
                                            "/api/v2/app/webapiVersion", "/api/v2/sync/maindata"}));
  }

  // A login that can send nothing fails at once, and the wait does not repeat it.
  void loginThatSendsNothing_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<NasType>("type");
    QTest::addColumn<QString>("err");
    QTest::newRow("scheme") << "ftp://127.0.0.1:1" << NasType::qb
                            << "Bad URL scheme \"ftp\", must be start with \"http(s)\".";
    QTest::newRow("other kind") << "" << NasType::tr << "not qbit";
  }
  void loginThatSendsNothing() {
    QFETCH(QString, url);
    QFETCH(NasType, type);
    QFETCH(QString, err);
    ScriptedHttpServer server;
    NasModel nas = qbNas(url.isEmpty() ? server.url() : url, "admin", "pw");
    nas.type = type;
    auto client = qbClient(nas);
    QCOMPARE(await([&](auto done) { client->getPreferences(done); }, 3000).err, err);
    QCOMPARE(server.requests.size(), 0);
    QCOMPARE(client->loginErrorCount + client->authErrorCount, 0);
  }

  // Only 200 passes a form post; the login takes any 2xx.
  void statusChecks() {
    ScriptedHttpServer server;
    server.setHandler(qbDaemon(ScriptedResponse::text(204, "")));
    auto client = qbClient(qbNas(server.url(), "admin", "pw"));
    const DownloaderMsg post = await([&](auto done) { client->getPreferences(done); });
    QVERIFY(post.failed());
    QCOMPARE(post.statusCode, 204);

    server.setHandler([](const ScriptedRequest&) { return ScriptedResponse::text(204, ""); });
    const DownloaderMsg login = await([&](auto done) { client->login(done); });
    QCOMPARE(login.statusCode, 204);
    QCOMPARE(login.err, QString());  // the body, which is not "Ok."
    QCOMPARE(client->loginErrorCount, 1);
    QCOMPARE(client->authErrorCount, 0);
  }

  // Past the allowed failed logins no login is sent; the text says when the daemon refused the
  // account itself, not for a ban or a failing server.
  void giveUpTextSaysWhetherTheAccountWasRefused_data() {
    QTest::addColumn<QList<int>>("answers");  // one per login: 0 is "Fails.", else a status
    QTest::addColumn<int>("refusedInARow");   // 0: the plain "too many attempts" text
    QTest::newRow("wrong account") << QList<int>{0, 0, 0, 0} << 4;
    QTest::newRow("401") << QList<int>{401, 401, 401, 401} << 4;
    QTest::newRow("refused after a server error") << QList<int>{500, 0, 0, 0} << 3;
    QTest::newRow("banned at the end") << QList<int>{0, 0, 0, 403} << 0;
    QTest::newRow("server errors") << QList<int>{500, 502, 500, 500} << 0;
  }
  void giveUpTextSaysWhetherTheAccountWasRefused() {
    QFETCH(QList<int>, answers);
    QFETCH(int, refusedInARow);
    ScriptedHttpServer server;
    qsizetype next = 0;
    server.setHandler([&](const ScriptedRequest&) {
      const int answer = answers.value(next++, 500);
      return answer == 0 ? ScriptedResponse::text(200, "Fails.")
                         : ScriptedResponse::text(answer, "no");
    });
    auto client = qbClient(qbNas(server.url(), "admin", "wrong"));
    for (qsizetype i = 0; i < answers.size(); ++i) {
      QVERIFY(await([&](auto done) { client->login(done); }).failed());
    }
    const S en = S::forLanguage(UserLang::en);
    const QString expected =
        refusedInARow > 0 ? en.loginRefusedTooMany(refusedInARow) : en.loginTooManyErrReminder();
    QCOMPARE(await([&](auto done) { client->login(done); }).err, expected);
    QCOMPARE(server.requests.size(), answers.size());
  }

  // A file part crosses as a path and is read when the request goes out: here the file is
  // written only after the operation was asked for, while it waits for its login.
  void filePartsAreReadWhenSent() {
    ScriptedHttpServer server;
    server.setHandler(qbDaemon(ScriptedResponse::text(200, "Ok.")));
    QTemporaryDir dir;
    const QString path = dir.filePath("late.torrent");
    auto client = qbClient(qbNas(server.url(), "admin", "pw"));
    std::optional<DownloaderMsg> result;
    client->torrentSimpleActionWithType(
        MissionType::addTorrent, {{"torrents", QbForm::file(path, "shown.torrent")}}, Json::array(),
        [&](DownloaderMsg msg) { result = std::move(msg); });
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("d4:infod4:name4:latee");
    file.close();
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
    QVERIFY2(!result->failed(), qPrintable(result->err.value_or("")));
    const ScriptedRequest& add = server.requests.last();
    QCOMPARE(add.path, QByteArray("/api/v2/torrents/add"));
    QVERIFY(add.body.contains("name=\"torrents\"; filename=\"shown.torrent\""));
    QVERIFY(add.body.contains("d4:infod4:name4:latee"));

    QVERIFY(QFile::remove(path));
    const qsizetype sent = server.requests.size();
    const DownloaderMsg gone = await([&](auto done) {
      client->torrentSimpleActionWithType(MissionType::addTorrent,
                                          {{"torrents", QbForm::file(path, "shown.torrent")}},
                                          Json::array(), done);
    });
    QVERIFY(gone.failed());
    QVERIFY(gone.err->contains("shown.torrent"));
    QCOMPARE(server.requests.size(), sent);
  }

  // The first operation of a client that has no session yet goes out with the names of the
  // version its login read; a refusal of that name is the result, tried under no other name.
  void operationsAreNamedByTheLoginsVersion_data() {
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("pausePath");
    QTest::addColumn<QByteArray>("pausedField");
    QTest::newRow("4.5.2") << QByteArray("2.8.19") << QByteArray("/api/v2/torrents/pause")
                           << QByteArray("paused");
    QTest::newRow("5.1.0") << QByteArray("2.11.4") << QByteArray("/api/v2/torrents/stop")
                           << QByteArray("stopped");
  }
  void operationsAreNamedByTheLoginsVersion() {
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, pausePath);
    QFETCH(QByteArray, pausedField);
    ScriptedHttpServer server;
    server.setHandler(qbDaemon(ScriptedResponse::text(404, "Not Found"), version));
    auto client = qbClient(qbNas(server.url(), "admin", "pw"));
    const DownloaderMsg pause = await([&](auto done) {
      client->torrentSimpleActionWithType(MissionType::pauseAndStart, {{"pause", true}},
                                          Json::array({"aa"}), done);
    });
    QVERIFY(pause.failed());
    QCOMPARE(pause.statusCode, 404);
    QCOMPARE(paths(server),
             (QByteArrayList{"/api/v2/auth/login", "/api/v2/app/webapiVersion", pausePath}));

    server.setHandler(qbDaemon(ScriptedResponse::text(200, "Ok."), version));
    QVERIFY(!await([&](auto done) {
               client->torrentSimpleActionWithType(MissionType::addTorrent,
                                                   {{"urls", "magnet:?x"}, {"paused", true}},
                                                   Json(), done);
             }).failed());
    QCOMPARE(server.requests.size(), 4);  // no second login, no second version
    QVERIFY(server.requests[3].body.contains("name=\"" + pausedField + "\"\r\n\r\ntrue\r\n"));
  }

  // A login whose version cannot be read fails, counts as a failed login and leaves no
  // session: nothing is sent under names that may be wrong.
  void unreadableVersionFailsTheLogin_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("err");
    QTest::addColumn<qint64>("authErrors");
    QTest::newRow("not a version")
        << 200 << QByteArray("<html>login</html>")
        << "The server sent no Web API version: <html>login</html>" << qint64(0);
    QTest::newRow("server error") << 500 << QByteArray("")
                                  << "The server answered 500 Internal Server Error." << qint64(0);
    QTest::newRow("refused") << 403 << QByteArray("Forbidden")
                             << "The server answered 403 Forbidden." << qint64(1);
  }
  void unreadableVersionFailsTheLogin() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, err);
    QFETCH(qint64, authErrors);
    ScriptedHttpServer server;
    server.setHandler([&](const ScriptedRequest& r) {
      if (isLogin(r)) return loginOk();
      if (isVersion(r)) return ScriptedResponse::text(status, body);
      return ScriptedResponse::json(200, R"({"rid":1})");
    });
    auto client = qbClient(qbNas(server.url(), "admin", "pw"));
    const DownloaderMsg login = await([&](auto done) { client->login(done); });
    QVERIFY(login.failed());
    QCOMPARE(*login.err, err);
    QCOMPARE(client->authErrorCount, authErrors);
    QCOMPARE(client->loginErrorCount + client->authErrorCount, 1);
    QVERIFY(client->cookie.isEmpty());
    QCOMPARE(server.requests.size(), 2);
  }
};

QTEST_GUILESS_MAIN(TestQbittorrentClient)
#include "tst_qbittorrent_client.moc"
