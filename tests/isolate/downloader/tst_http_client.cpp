#include "isolate/downloader/makeDio/http_client.h"
#include "isolate/downloader/makeDio/make_dio.h"
#include "scripted_http_server.h"

#include <QTcpServer>
#include <QtTest>
#include <limits>

using Failure = std::optional<HttpErrorKind>;

namespace {

HttpResult run(HttpClient& client, HttpRequest request) {
  std::optional<HttpResult> out;
  client.send(std::move(request), [&](HttpResult r) { out = std::move(r); });
  if (!QTest::qWaitFor([&] { return out.has_value(); }, 20000)) qFatal("no answer");
  return *out;
}

HttpOptions optionsFor(const QString& base,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  HttpOptions o;
  o.baseUrl = base;
  o.timeout = timeout;
  return o;
}

/// "http://" followed by the account and the rest of `url`.
QString withAccount(const QString& url) {
  return QString(url).replace(QStringLiteral("http://"), QStringLiteral("http://admin:s3cretpw@"));
}

}  // namespace

class TestHttpClient : public QObject {
  Q_OBJECT

 private slots:
  void urlChecks_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("http") << "http://127.0.0.1:9091/transmission/"
                          << "";
    QTest::newRow("https") << "https://nas.local"
                           << "";
    QTest::newRow("ftp") << "ftp://nas.local"
                         << "Bad URL scheme \"ftp\", must be start with \"http(s)\".";
    QTest::newRow("no scheme") << "nas.local:9091"
                               << "Bad URL scheme \"nas.local\", must be start with \"http(s)\".";
    QTest::newRow("no host") << "http://"
                             << "URL host is empty.";
    QTest::newRow("unparsable") << "http://[::1"
                                << "Bad URL \"http://[::1\"";
    QTest::newRow("unparsable, account hidden") << "http://admin:s3cretpw@[::1/?key=abc"
                                                << "Bad URL \"http://[::1/\"";
  }
  void urlChecks() {
    QFETCH(QString, url);
    QFETCH(QString, refusal);
    QCOMPARE(MakeDio::checkUrl(url), refusal);
  }

  void compressedRepliesOnlyFromOtherMachines_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("127.0.0.1") << "http://127.0.0.1:6800/jsonrpc" << false;
    QTest::newRow("elsewhere in 127/8") << "http://127.4.5.6:8080" << false;
    QTest::newRow("localhost") << "http://LocalHost:9091/transmission/rpc" << false;
    QTest::newRow("::1") << "http://[::1]:8080/" << false;
    QTest::newRow("private address") << "http://192.168.1.20:9091" << true;
    QTest::newRow("host name") << "https://nas.local/qb/" << true;
    QTest::newRow("name with localhost in it") << "http://localhost.example.org" << true;
  }
  void compressedRepliesOnlyFromOtherMachines() {
    QFETCH(QString, url);
    QFETCH(bool, compressed);
    QCOMPARE(asksForCompressedReplies(QUrl(url)), compressed);
  }

  void pathJoining_data() {
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("base path with slash") << "/transmission/"
                                          << "/rpc" << QByteArray("/transmission/rpc");
    QTest::newRow("base path without slash") << "/transmission"
                                             << "/rpc" << QByteArray("/transmission/rpc");
    QTest::newRow("root with slash") << "/"
                                     << "/jsonrpc" << QByteArray("/jsonrpc");
    QTest::newRow("no base path") << ""
                                  << "/api/v2/auth/login" << QByteArray("/api/v2/auth/login");
  }
  void pathJoining() {
    QFETCH(QString, basePath);
    QFETCH(QString, path);
    QFETCH(QByteArray, sent);
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::text(200, "fine"));
    HttpClient client;
    client.setOptions(optionsFor(server.url(basePath)));
    HttpRequest request;
    request.path = path;
    const HttpResult r = run(client, request);
    QVERIFY(!r.failed());
    QCOMPARE(server.requests.value(0).path, sent);
  }

  void statusRanges_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("only200");
    QTest::addColumn<bool>("passes");
    QTest::newRow("200 any") << 200 << false << true;
    QTest::newRow("204 any") << 204 << false << true;
    QTest::newRow("299 any") << 299 << false << true;
    QTest::newRow("204 only 200") << 204 << true << false;
    QTest::newRow("200 only 200") << 200 << true << true;
    QTest::newRow("300 any") << 300 << false << false;
    QTest::newRow("404 any") << 404 << false << false;
    QTest::newRow("409 any") << 409 << false << false;
    QTest::newRow("500 any") << 500 << false << false;
  }
  void statusRanges() {
    QFETCH(int, status);
    QFETCH(bool, only200);
    QFETCH(bool, passes);
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::text(status, status == 204 ? "" : "body"));
    HttpClient client;
    client.setOptions(optionsFor(server.url()));
    HttpRequest request;
    request.path = "/x";
    request.statusCheck = only200 ? StatusCheck(statusIs200) : StatusCheck(statusIs2xx);
    const HttpResult r = run(client, request);
    QCOMPARE(r.response.statusCode, status);
    QCOMPARE(!r.failed(), passes);
    if (!passes) {
      QCOMPARE(r.error->kind, HttpErrorKind::badResponse);
      QVERIFY2(r.error->message.contains(QString::number(status)), qPrintable(r.error->message));
      const DownloaderMsg msg = failureMsg(r);
      QCOMPARE(msg.statusCode, status);
      QCOMPARE(*msg.err, r.error->message);
    }
    // A refused reply still carries its body for the client to read.
    if (status != 204) QCOMPARE(r.response.body, QByteArray("body"));
  }

  void redirectIsRefusedNotFollowed() {
    ScriptedHttpServer server;
    const QByteArray target = withAccount(server.url("/transmission/web/?token=abc")).toUtf8();
    server.enqueue(ScriptedResponse::text(301, "moved").withHeader("Location", target));
    server.enqueue(ScriptedResponse::text(200, "followed"));
    HttpClient client;
    client.setOptions(optionsFor(server.url()));
    HttpRequest request;
    request.method = "POST";
    request.path = "/rpc";
    request.body = "{}";
    const HttpResult r = run(client, request);
    QVERIFY(r.failed());
    QCOMPARE(r.error->kind, HttpErrorKind::badResponse);
    QCOMPARE(r.response.statusCode, 301);
    const QString text = *failureMsg(r).err;
    QVERIFY2(text.contains("redirected") && text.contains(server.url("/transmission/web/")),
             qPrintable(text));
    QVERIFY2(!text.contains("s3cretpw") && !text.contains("admin") && !text.contains("abc"),
             qPrintable(text));
    QTest::qWait(200);
    QCOMPARE(server.requests.size(), 1);
  }

  // A request that allows redirects follows that many and no more; the others refuse them.
  void allowedRedirectsAreFollowed() {
    ScriptedHttpServer server;
    server.setHandler([](const ScriptedRequest& r) {
      if (!r.path.startsWith("/hop")) return ScriptedResponse::text(200, "arrived");
      const int n = r.path.mid(4).toInt();
      return ScriptedResponse::text(302, "moved")
          .withHeader("Location", n > 1 ? "/hop" + QByteArray::number(n - 1) : QByteArray("/end"));
    });
    HttpClient client;
    client.setOptions(optionsFor(server.url()));
    HttpRequest request;
    request.path = "/hop5";
    request.maxRedirects = 5;
    HttpResult r = run(client, request);
    QVERIFY2(!r.failed(), qPrintable(failureMsg(r).err.value_or(QString())));
    QCOMPARE(r.response.statusCode, 200);
    QCOMPARE(r.response.body, QByteArray("arrived"));
    request.path = "/hop6";
    r = run(client, request);
    QVERIFY(r.failed());
    QCOMPARE(r.error->message, QStringLiteral("The server redirected more than 5 times."));
    request.path = "/hop1";
    request.maxRedirects = 0;
    r = run(client, request);
    QCOMPARE(r.response.statusCode, 302);
    QVERIFY(r.error->message.contains("which is not followed"));
  }

  // Every kind of failure, reached through an address that carries an account, a query with a
  // key and a body with a secret: the texts name what failed and nothing else.
  void errorTextsCarryNoSecret_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<HttpErrorKind>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("refused status")
        << "status" << HttpErrorKind::badResponse << "The server answered 401 Unauthorized.";
    QTest::newRow("no answer") << "hang" << HttpErrorKind::receiveTimeout << "time-out";
    QTest::newRow("closed") << "close" << HttpErrorKind::connectionError
                            << "The server closed the connection.";
    QTest::newRow("refused connection")
        << "refused" << HttpErrorKind::connectionError << "Connection refused.";
  }
  void errorTextsCarryNoSecret() {
    QFETCH(QString, scenario);
    QFETCH(HttpErrorKind, kind);
    QFETCH(QString, expected);
    ScriptedHttpServer server;
    QString base = server.url("/");
    if (scenario == "status") server.enqueue(ScriptedResponse::text(401, "nope"));
    if (scenario == "hang") server.enqueue(ScriptedResponse::hang());
    // Qt sends a request once more after a connection closed without an answer.
    if (scenario == "close") {
      server.setHandler([](const ScriptedRequest&) { return ScriptedResponse::closeConnection(); });
    }
    if (scenario == "refused") {
      QTcpServer closed;
      QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
      base = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
      closed.close();
    }
    HttpClient client;
    client.setOptions(optionsFor(withAccount(base), std::chrono::milliseconds(700)));
    HttpRequest request;
    request.method = "POST";
    request.path = "/rpc";
    request.query = {{"key", "querysecret"}};
    request.body = R"({"password":"bodysecret"})";
    request.contentType = "application/json";
    const HttpResult r = run(client, request);
    QVERIFY(r.failed());
    QCOMPARE(r.error->kind, kind);
    const DownloaderMsg msg = failureMsg(r);
    QVERIFY2(msg.err->contains(expected), qPrintable(*msg.err));
    for (const char* secret : {"s3cretpw", "admin", "querysecret", "bodysecret", "127.0.0.1"}) {
      QVERIFY2(!msg.err->contains(secret), qPrintable(*msg.err));
      QVERIFY2(!r.error->underlying.contains(secret), qPrintable(r.error->underlying));
    }
  }

  void getWithoutAnswerSaysTimeOut() {
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::hang());
    HttpClient client;
    client.setOptions(optionsFor(server.url(), std::chrono::milliseconds(500)));
    HttpRequest request;
    request.path = "/slow";
    const HttpResult r = run(client, request);
    QVERIFY(r.failed());
    QCOMPARE(r.error->kind, HttpErrorKind::receiveTimeout);
    QCOMPARE(r.error->message, QString("Receive time-out (500 ms)."));
    QCOMPARE(failureMsg(r).unansweredSeconds, std::optional<qint64>(1));
  }

  // Only a request the server has whole and never answered may still be carried out; a
  // connection or a send that timed out never reached it.
  void onlyAnUnansweredRequestIsMarked_data() {
    QTest::addColumn<HttpErrorKind>("kind");
    QTest::addColumn<qint64>("waitedMs");
    QTest::addColumn<std::optional<qint64>>("seconds");
    QTest::newRow("no answer in 10 s")
        << HttpErrorKind::receiveTimeout << qint64(10000) << std::optional<qint64>(10);
    QTest::newRow("no answer in 2.5 s")
        << HttpErrorKind::receiveTimeout << qint64(2500) << std::optional<qint64>(3);
    QTest::newRow("no connection")
        << HttpErrorKind::connectionTimeout << qint64(10000) << std::optional<qint64>();
    QTest::newRow("not sent") << HttpErrorKind::sendTimeout << qint64(10000)
                              << std::optional<qint64>();
    QTest::newRow("refused") << HttpErrorKind::connectionError << qint64(0)
                             << std::optional<qint64>();
  }
  void onlyAnUnansweredRequestIsMarked() {
    QFETCH(HttpErrorKind, kind);
    QFETCH(qint64, waitedMs);
    QFETCH(std::optional<qint64>, seconds);
    HttpResult r;
    r.error = HttpError{kind, QStringLiteral("Something failed."), QStringLiteral("x")};
    r.error->waitedMs = waitedMs;
    const DownloaderMsg msg = failureMsg(r);
    QCOMPARE(msg.err, std::optional<QString>("Something failed."));
    QCOMPARE(msg.unansweredSeconds, seconds);
  }

  // The limit holds while the body streams: the client hangs up long before the server is done,
  // or at once when the headers announce more.
  void bodySizeLimit_data() {
    QTest::addColumn<int>("pieces");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("refused");
    constexpr qint64 mib = 1024 * 1024;
    QTest::newRow("streams past the limit") << 64 << qint64(-1) << mib << true;
    QTest::newRow("announces more") << 1 << 4 * mib << mib << true;
    QTest::newRow("exactly the limit") << 16 << qint64(-1) << mib << false;
    QTest::newRow("no limit") << 64 << qint64(-1) << qint64(0) << false;
  }
  void bodySizeLimit() {
    QFETCH(int, pieces);
    QFETCH(qint64, announced);
    QFETCH(qint64, limit);
    QFETCH(bool, refused);
    const QByteArray piece(64 * 1024, 'x');
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::stream(
        piece, pieces, announced < 0 ? std::nullopt : std::optional<qint64>(announced)));
    HttpClient client;
    client.setOptions(optionsFor(server.url()));
    HttpRequest request;
    request.path = "/feed";
    request.maxBodyBytes = limit;
    const HttpResult r = run(client, request);
    if (!refused) {
      QVERIFY(!r.failed());
      QCOMPARE(r.response.body.size(), pieces * piece.size());
      return;
    }
    QVERIFY(r.failed());
    QCOMPARE(r.error->kind, HttpErrorKind::tooLarge);
    QCOMPARE(r.error->message, QStringLiteral("The reply is larger than 1 MiB."));
    QVERIFY(r.response.body.isEmpty());
    QTest::qWait(100);
    QVERIFY2(server.streamedBytes < pieces * piece.size() / 2 || pieces == 1,
             qPrintable(QString::number(server.streamedBytes)));
  }

  void repliesDecodeJsonOrText_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("document");
    QTest::newRow("json") << QByteArray("application/json; charset=UTF-8")
                          << QByteArray(R"({"a":1})") << true;
    QTest::newRow("json-rpc") << QByteArray("application/json-rpc") << QByteArray(R"({"a":1})")
                              << true;
    QTest::newRow("text with json inside")
        << QByteArray("text/plain") << QByteArray(R"({"a":1})") << false;
    QTest::newRow("marked json, broken")
        << QByteArray("application/json") << QByteArray("{oops") << false;
  }
  void repliesDecodeJsonOrText() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(bool, document);
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::json(200, body, type));
    HttpClient client;
    client.setOptions(optionsFor(server.url()));
    HttpRequest request;
    request.path = "/x";
    const HttpResult r = run(client, request);
    QVERIFY(!r.failed());
    QCOMPARE(std::holds_alternative<ReplyDocumentPtr>(r.response.data), document);
    if (!document) QCOMPARE(std::get<QString>(r.response.data), QString::fromUtf8(body));
  }

  void headersQueryFormsAndNoCookies() {
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::text(200, "Ok.")
                       .withHeader("Set-Cookie", "SID=abc; path=/")
                       .withHeader("X-Transmission-Session-Id", "sid-1"));
    server.enqueue(ScriptedResponse::text(200, "Ok."));
    server.enqueue(ScriptedResponse::text(200, "Ok."));
    server.enqueue(ScriptedResponse::text(200, "Ok."));
    HttpClient client;
    HttpOptions o = optionsFor(server.url());
    o.headers = {{"Referer", "http://nas"}, {"X-Session", "one"}};
    client.setOptions(o);
    client.setHeader("X-Session", "two");
    QCOMPARE(client.header("x-session"), QByteArray("two"));

    std::optional<HttpResult> first;
    client.get("/api", {{"rid", "1+2 &x"}}, [&](HttpResult r) { first = std::move(r); });
    QTRY_VERIFY(first.has_value());
    QCOMPARE(first->response.header("x-transmission-session-id"), QByteArray("sid-1"));
    QVERIFY(!first->response.header("X-Missing"));

    std::optional<HttpResult> second;
    client.postForm("/form",
                    {FormField("hashes", "a|b"), FormField("flag", formValueText(Json(true)))},
                    [&](HttpResult r) { second = std::move(r); });
    QTRY_VERIFY(second.has_value());

    std::optional<HttpResult> third;
    client.postForm("/upload",
                    {FormField("savepath", "/data"),
                     FormField::filePart("torrents", {"a.torrent", "d4:infoe"})},
                    [&](HttpResult r) { third = std::move(r); });
    QTRY_VERIFY(third.has_value());

    HttpRequest bare;
    bare.method = "POST";
    bare.path = "/login";
    bare.omitHeaders = {"x-session"};
    const HttpResult fourth = run(client, bare);
    QVERIFY(!fourth.failed());

    QCOMPARE(server.requests.size(), 4);
    QVERIFY(!server.requests[3].hasHeader("X-Session"));
    QCOMPARE(server.requests[3].header("Referer"), QByteArray("http://nas"));
    const ScriptedRequest& get = server.requests[0];
    QCOMPARE(get.method, QByteArray("GET"));
    QCOMPARE(get.query, QByteArray("rid=1%2B2%20%26x"));
    QCOMPARE(get.header("Referer"), QByteArray("http://nas"));
    QCOMPARE(get.header("X-Session"), QByteArray("two"));
    // From this machine, replies come as they are.
    QCOMPARE(get.header("Accept-Encoding"), QByteArray("identity"));
    const ScriptedRequest& form = server.requests[1];
    QVERIFY(!form.hasHeader("Cookie"));
    QCOMPARE(form.body, QByteArray("hashes=a%7Cb&flag=true"));
    QVERIFY(form.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    const ScriptedRequest& upload = server.requests[2];
    QVERIFY(upload.header("Content-Type").startsWith("multipart/form-data"));
    QVERIFY(upload.body.contains("name=\"torrents\"; filename=\"a.torrent\""));
    QVERIFY(upload.body.contains("d4:infoe"));
    QVERIFY(!upload.hasHeader("Cookie"));
  }

  void abortAllDropsCallbacks() {
    ScriptedHttpServer server;
    server.setHandler([](const ScriptedRequest&) { return ScriptedResponse::hang(); });
    HttpClient client;
    client.setOptions(optionsFor(server.url()));
    int called = 0;
    for (int i = 0; i < 3; ++i) client.get("/x", {}, [&](HttpResult) { ++called; });
    QTRY_COMPARE(server.requests.size(), 3);
    QCOMPARE(client.inFlight(), 3);
    client.abortAll();
    QCOMPARE(client.inFlight(), 0);
    QTest::qWait(200);
    QCOMPARE(called, 0);
  }

  // A time-out and a refused size finish the reply from inside its abort, which goes on using
  // the reply after the callback has returned.
  void callbackMayDestroyClient_data() {
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<Failure>("failure");
    QTest::newRow("answered") << ScriptedResponse::text(200, "x") << qint64(0) << Failure();
    QTest::newRow("timed out") << ScriptedResponse::hang() << qint64(0)
                               << Failure(HttpErrorKind::receiveTimeout);
    QTest::newRow("too large") << ScriptedResponse::stream(QByteArray(64 * 1024, 'x'), 64)
                               << qint64(1024) << Failure(HttpErrorKind::tooLarge);
  }
  void callbackMayDestroyClient() {
    QFETCH(ScriptedResponse, response);
    QFETCH(qint64, limit);
    QFETCH(Failure, failure);
    ScriptedHttpServer server;
    server.enqueue(response);
    auto client = std::make_unique<HttpClient>();
    client->setOptions(optionsFor(server.url(), std::chrono::milliseconds(300)));
    HttpRequest request;
    request.path = "/x";
    request.maxBodyBytes = limit;
    std::optional<Failure> seen;
    client->send(request, [&](HttpResult r) {
      client.reset();
      seen = r.error ? Failure(r.error->kind) : Failure();
    });
    QTRY_VERIFY(seen.has_value());
    QVERIFY(*seen == failure);
    // The reply and its manager go once the event loop has them.
    QTest::qWait(50);
  }

  void setUpAppliesTimeoutAndReferer() {
    NasModel nas;
    nas.url = "http://admin:s3cretpw@127.0.0.1:9091/transmission/";
    GlobalConfig config;
    config.httpConf.timeout = 7;
    std::unique_ptr<HttpClient> client;
    QCOMPARE(MakeDio::setUp(client, nas, config, {{"X-Extra", "1"}}), QString());
    QVERIFY(client);
    QCOMPARE(client->options().timeout, std::chrono::milliseconds(7000));
    QCOMPARE(client->options().baseUrl, nas.url);
    QCOMPARE(client->header("Referer"), QByteArray("http://127.0.0.1:9091/transmission/"));
    QCOMPARE(client->header("X-Extra"), QByteArray("1"));
    // A stored time-out past any sane one is held to an hour.
    config.httpConf.timeout = std::numeric_limits<qint64>::max();
    QCOMPARE(MakeDio::setUp(client, nas, config, {}), QString());
    QCOMPARE(client->options().timeout, std::chrono::milliseconds(3600 * 1000));
    HttpClient* same = client.get();
    nas.url = "ftp://x";
    QVERIFY(!MakeDio::setUp(client, nas, config, {}).isEmpty());
    QCOMPARE(client.get(), same);
  }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
