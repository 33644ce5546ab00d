// The daemon fixtures answer authenticated requests, refuse unauthenticated ones, and the test
// data helpers make torrents and magnet links a real daemon accepts. Raw HTTP only: this is the
// example of how an integration test reaches a fixture.
#include "daemon_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// What each generation's daemons report: the fixture runs the daemons its generation names.
struct Reported {
  int rpcVersion;        // Transmission
  QByteArray apiPrefix;  // qBittorrent's Web API version starts so
  QString aria2Prefix;
};

// Only the exact value "debian13" selects the first set; whatever else GENERATION holds falls
// through to the second. The prefixes ending in a dot leave the last version number open: "2.11."
// matches 2.11.0 and 2.11.4, but not 2.110.
Reported reportedBy(const DaemonFixture& fx) {
  if (fx.value(QStringLiteral("GENERATION")) == QLatin1String("debian13"))
    return {18, "2.11.", QStringLiteral("1.37.")};
  return {16, "2.8.19", QStringLiteral("1.36.0")};
}

// One finished HTTP exchange, copied out of the reply so that it outlives it. status stays 0 when
// no HTTP status line arrived, because an absent attribute converts to 0. Header names are stored
// in lower case, so lookups must use lower case too.
struct Answer {
  int status = 0;
  QByteArray body;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QHash<QByteArray, QByteArray> headers;
};

}  // namespace

// Each slot reaches its daemon through post() or get(), which block in finish() until the reply is
// in, so the tests read as straight-line code. They share one access manager, which initTestCase()
// configures before the first request.
class TestDaemonFixtures : public QObject {
  Q_OBJECT

  QNetworkAccessManager nam;

  Answer post(const QString& url, const QByteArray& body, const QByteArray& contentType,
              const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    return finish(nam.post(request, body));
  }

  Answer get(const QString& url) { return finish(nam.get(QNetworkRequest{QUrl(url)})); }

  // Takes ownership of the reply and deletes it on return, so callers pass the result of
  // nam.post() or nam.get() straight in and keep no pointer to it.
  static Answer finish(QNetworkReply* raw) {
    std::unique_ptr<QNetworkReply> reply(raw);
    QSignalSpy done(raw, &QNetworkReply::finished);
    // The check comes first because a reply that has already finished will not emit the signal
    // again, and the spy would then sit out its full 10 seconds. The wait runs the event loop,
    // which the network access needs to make progress.
    if (!raw->isFinished()) done.wait(10000);
    Answer a;
    a.status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = raw->readAll();
    a.error = raw->error();
    // HTTP header names are case-insensitive and servers differ in how they write them, hence the
    // lower-case keys.
    for (const auto& [name, value] : raw->rawHeaderPairs()) a.headers.insert(name.toLower(), value);
    return a;
  }

  // Builds the header value that is sent with the first request, without waiting for a challenge.
  // For user "u" and password "p" it encodes "u:p" and gives "Basic dTpw".
  static QByteArray basicAuth(const DaemonFixture& fx) {
    return "Basic " + (fx.user + u':' + fx.password).toUtf8().toBase64();
  }

  // Transmission: the first request gets 409 and a session id; the same request with it passes.
  Answer transmissionCall(const DaemonFixture& fx, const QJsonObject& call) {
    const QByteArray body = QJsonDocument(call).toJson(QJsonDocument::Compact);
    const QByteArray type = "application/json";
    Answer a = post(fx.endpoint("/rpc"), body, type, {{"Authorization", basicAuth(fx)}});
    // Every other status goes back to the caller unchanged, which is how a 401 for a wrong
    // password becomes visible. The session id is not kept between calls, so each call goes
    // through the 409 exchange again, and there is one retry at most.
    if (a.status != 409) return a;
    const QByteArray id = a.headers.value("x-transmission-session-id");
    return post(fx.endpoint("/rpc"), body, type,
                {{"Authorization", basicAuth(fx)}, {"X-Transmission-Session-Id", id}});
  }

  // A body that is not a JSON object gives an empty object. Chained value() lookups then end in
  // defaults, so a bad answer fails a comparison instead of crashing.
  static QJsonObject json(const Answer& a) { return QJsonDocument::fromJson(a.body).object(); }

 private slots:
  void initTestCase() {
    nam.setProxy(QNetworkProxy::NoProxy);
    // A redirect comes back as its own 3xx status instead of being followed, so the status checks
    // see what the daemon itself answered.
    nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    nam.setTransferTimeout(15000);
  }

  void transmissionSessionGet() {
    MORVIK_REQUIRE_FIXTURE(fx, "transmission");
    // Uses post() directly because transmissionCall() would absorb the 409 that is checked here.
    const Answer first = post(fx.endpoint("/rpc"), R"({"method":"session-get"})",
                              "application/json", {{"Authorization", basicAuth(fx)}});
    QCOMPARE(first.status, 409);
    QVERIFY(!first.headers.value("x-transmission-session-id").isEmpty());

    const Answer a = transmissionCall(fx, {{"method", "session-get"}});
    QCOMPARE(a.status, 200);
    const QJsonObject reply = json(a);
    QCOMPARE(reply.value("result").toString(), QStringLiteral("success"));
    const QJsonObject args = reply.value("arguments").toObject();
    QCOMPARE(args.value("rpc-version").toInt(), reportedBy(fx).rpcVersion);
    QCOMPARE(args.value("download-dir").toString(), fx.downloadDir);
    // The default of true makes a missing "dht-enabled" key fail the test as well, not only an
    // enabled DHT.
    QCOMPARE(args.value("dht-enabled").toBool(true), false);
  }

  void transmissionRefusesWrongPassword() {
    MORVIK_REQUIRE_FIXTURE(fx, "transmission");
    // Works on a copy, so fx keeps the right password. Appending a character guarantees a
    // different password whatever the real one is.
    DaemonFixture wrong = fx;
    wrong.password += u'x';
    // Transmission checks the credentials before the session id, so the first answer is already
    // 401 and transmissionCall() returns it without a retry.
    QCOMPARE(transmissionCall(wrong, {{"method", "session-get"}}).status, 401);
  }

  void qbittorrentLogin_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("default") << QStringLiteral("qbittorrent");
    QTest::newRow("ban profile") << QStringLiteral("qbittorrent_ban");
  }

  void qbittorrentLogin() {
    QFETCH(QString, fixture);
    MORVIK_REQUIRE_FIXTURE(fx, fixture);
    // Percent-encoding keeps characters such as "&", "=" or "+" in the credentials from being read
    // as form syntax.
    const QByteArray form = "username=" + QUrl::toPercentEncoding(fx.user) +
                            "&password=" + QUrl::toPercentEncoding(fx.password);
    // No cookie on a login: qBittorrent answers "Ok." to any login carrying a valid SID.
    const Answer login =
        post(fx.endpoint("/api/v2/auth/login"), form, "application/x-www-form-urlencoded");
    QCOMPARE(login.status, 200);
    // The status alone does not prove a login, since qBittorrent can report a refused one in the
    // body, as "Fails.".
    QCOMPARE(login.body, QByteArray("Ok."));
    const QByteArray cookie = login.headers.value("set-cookie");
    QVERIFY2(cookie.startsWith("SID="), cookie.constData());

    QNetworkRequest request{QUrl(fx.endpoint("/api/v2/app/webapiVersion"))};
    // Only the name and value go back to the daemon; the attributes after the first semicolon are
    // meant for the client. "SID=abc; HttpOnly; path=/" becomes "SID=abc".
    request.setRawHeader("Cookie", cookie.left(cookie.indexOf(';')));
    const Answer version = finish(nam.get(request));
    QCOMPARE(version.status, 200);
    QVERIFY2(version.body.startsWith(reportedBy(fx).apiPrefix), version.body.constData());
  }

  void qbittorrentDefaultProfileNeverBans() {
    MORVIK_REQUIRE_FIXTURE(fx, "qbittorrent");
    QCOMPARE(fx.value("MAX_FAIL_COUNT"), QStringLiteral("0"));
    const QByteArray wrong = "username=" + fx.user.toUtf8() + "&password=wrong";
    // Six failures in a row are one more than qBittorrent's usual limit of five. A banned client
    // would get a different body, so "Fails." on the last round shows that no ban was set.
    for (int i = 0; i < 6; ++i) {
      const Answer a =
          post(fx.endpoint("/api/v2/auth/login"), wrong, "application/x-www-form-urlencoded");
      QCOMPARE(a.body, QByteArray("Fails."));
    }
  }

  void aria2GetVersion() {
    MORVIK_REQUIRE_FIXTURE(fx, "aria2");
    // aria2 takes its RPC secret as the first entry of params, prefixed with "token:", and not as
    // an HTTP header.
    const QJsonObject call{{"jsonrpc", "2.0"},
                           {"id", "v"},
                           {"method", "aria2.getVersion"},
                           {"params", QJsonArray{"token:" + fx.secret}}};
    const Answer a =
        post(fx.endpoint("/jsonrpc"), QJsonDocument(call).toJson(), "application/json");
    QCOMPARE(a.status, 200);
    const QString version = json(a).value("result").toObject().value("version").toString();
    QVERIFY2(version.startsWith(reportedBy(fx).aria2Prefix), qPrintable(version));
  }

  void aria2RefusesWrongToken() {
    MORVIK_REQUIRE_FIXTURE(fx, "aria2");
    const QJsonObject call{{"jsonrpc", "2.0"},
                           {"id", "v"},
                           {"method", "aria2.getVersion"},
                           {"params", QJsonArray{"token:wrong"}}};
    const Answer a =
        post(fx.endpoint("/jsonrpc"), QJsonDocument(call).toJson(), "application/json");
    QCOMPARE(a.status, 400);
    // The body of a 400 answer is still readable through finish(), so the JSON-RPC error can be
    // checked along with the status.
    QCOMPARE(json(a).value("error").toObject().value("message").toString(),
             QStringLiteral("Unauthorized"));
  }

  void httpFilesServesGeneratedFiles() {
    MORVIK_REQUIRE_FIXTURE(fx, "httpfiles");
    const Answer a = get(testdata::httpFileUrl(fx, "small.bin"));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body.size(), 16384);
    QFile local(fx.downloadDir + "/small.bin");
    QVERIFY(local.open(QIODevice::ReadOnly));
    // Compares with the file on disk, which works because the fixture's download directory is
    // reachable from the test process.
    QCOMPARE(a.body, local.readAll());
  }

  // The helpers' info hashes are the daemon's: a seeding torrent seeds, a magnet is accepted.
  void torrentHelpersMatchTheDaemon() {
    MORVIK_REQUIRE_FIXTURE(fx, "transmission");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    testdata::TorrentOptions twoFiles;
    // Two files of different sizes make a multi-file torrent whose total must be the sum, 40000 +
    // 70000 = 110000.
    twoFiles.fileSizes = {40000, 70000};
    const testdata::TestTorrent seed =
        testdata::makeSeedingTorrent(fx, tmp.path(), "seed", twoFiles);
    QVERIFY2(seed.ok(), qPrintable(seed.error));
    QCOMPARE(seed.totalSize, 110000);
    const testdata::MagnetLink magnet = testdata::randomMagnet("fixture");
    // 40 is the length of a SHA-1 info hash in hexadecimal: 20 bytes, two digits each.
    QCOMPARE(magnet.infoHash.size(), 40);

    const Answer added = transmissionCall(
        fx, {{"method", "torrent-add"},
             {"arguments",
              QJsonObject{{"metainfo", QString::fromLatin1(seed.torrentData.toBase64())}}}});
    // Transmission answers "torrent-duplicate" instead of "torrent-added" for a torrent it already
    // holds. The object would then be empty and the comparisons below would fail.
    const QJsonObject addedTorrent =
        json(added).value("arguments").toObject().value("torrent-added").toObject();
    QCOMPARE(addedTorrent.value("hashString").toString(), seed.infoHash);
    QCOMPARE(addedTorrent.value("name").toString(), seed.name);
    const Answer addedMagnet = transmissionCall(
        fx, {{"method", "torrent-add"}, {"arguments", QJsonObject{{"filename", magnet.uri}}}});
    QCOMPARE(json(addedMagnet)
                 .value("arguments")
                 .toObject()
                 .value("torrent-added")
                 .toObject()
                 .value("hashString")
                 .toString(),
             magnet.infoHash);

    const QJsonObject statusCall{{"method", "torrent-get"},
                                 {"arguments", QJsonObject{{"ids", QJsonArray{seed.infoHash}},
                                                           {"fields", QJsonArray{"status"}}}}};
    // Sends a new request on each evaluation, so the retry below sees fresh states. A missing
    // torrent or a failed call ends in -1, which cannot be mistaken for a Transmission status.
    auto seedStatus = [&] {
      return json(transmissionCall(fx, statusCall))
          .value("arguments")
          .toObject()
          .value("torrents")
          .toArray()
          .first()
          .toObject()
          .value("status")
          .toInt(-1);
    };
    QTRY_COMPARE_WITH_TIMEOUT(seedStatus(), 6, 15000);  // 6: seeding

    // Removes both torrents, and the seed's files with them, so that the daemon does not keep them
    // for the tests that follow.
    const Answer removed = transmissionCall(
        fx, {{"method", "torrent-remove"},
             {"arguments", QJsonObject{{"ids", QJsonArray{seed.infoHash, magnet.infoHash}},
                                       {"delete-local-data", true}}}});
    QCOMPARE(json(removed).value("result").toString(), QStringLiteral("success"));
  }

  void infoHashOfRejectsNonTorrents_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    // Well-formed bencode, a dictionary with foo = 1, but without the "info" key that the hash is
    // taken from.
    QTest::newRow("no info") << QByteArray("d3:fooi1ee");
    // Ends after the length entry: the closing "e" of both the info dictionary and the outer one
    // is absent.
    QTest::newRow("truncated") << QByteArray("d4:infod6:lengthi5e");
    // The string claims 99 bytes while only two follow, so a parser that believed the length would
    // read past the end of the data.
    QTest::newRow("bad length") << QByteArray("d4:info99:xe");
    QTest::newRow("not bencode") << QByteArray("<html>");
  }

  void infoHashOfRejectsNonTorrents() {
    QFETCH(QByteArray, data);
    // QString compares null and empty as equal, so either one counts as a rejection here.
    QCOMPARE(testdata::infoHashOf(data), QString());
  }
};

QTEST_GUILESS_MAIN(TestDaemonFixtures)
#include "tst_daemon_fixtures.moc"
