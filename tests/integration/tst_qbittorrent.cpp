// The qBittorrent client against a real qbittorrent-nox (IP ban off): login and its cookie, the
// sync with rid, every path of the operation table with the daemon's state checked, uploads,
// the daemon's own error texts, a refused session, and the limit of failed logins.
#include "counting_proxy.h"
#include "daemon_fixture.h"
#include "isolate/downloader/makeDio/make_dio_qb.h"
#include "isolate/downloader/toDio/qb_form.h"
#include "qb_test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qbtest;

// Each slot drives a client through await, which turns a callback operation into a blocking call,
// and then compares the answer with what the daemon itself reports. That second view comes from
// probe_, which holds its own login, so a client that merely claims success still fails the test.
// initTestCase has to run first, because nas() and daemonPort() dereference fx_. Where the number
// of requests matters, the client talks through a CountingProxy placed before the same daemon. The
// slots share one daemon, so they remove the tasks they add and put changed server settings back.
class TestQbittorrent : public QObject {
  Q_OBJECT

  std::optional<DaemonFixture> fx_;
  // Holds the generated torrents and the deliberately invalid one; it lives as long as the test
  // object, so the files outlast the slot that made them.
  QTemporaryDir tmp_;
  Probe probe_;

  // An empty argument falls back to the fixture's value: nas(proxy.url()) changes only the
  // address, nas({}, "wrong-...") only the password. An empty password therefore can't be tested
  // through this helper.
  NasModel nas(const QString& url = {}, const QString& password = {}) const {
    return qbNas(url.isEmpty() ? fx_->url : url, fx_->user,
                 password.isEmpty() ? fx_->password : password);
  }
  // The fixture's URL has to name its port: QUrl::port() gives -1 without one, and the cast would
  // turn that into 65535.
  quint16 daemonPort() const { return quint16(QUrl(fx_->url).port()); }

  /// A logged-in client.
  std::unique_ptr<QBitTorrent> loggedIn(const GlobalConfig& config = qbConfig()) {
    // The client is returned even when the login failed, with only a warning in the log. QVERIFY
    // can't be used in a function that returns a value, so the caller's next check has to catch
    // it.
    auto client = qbClient(nas(), config);
    const DownloaderMsg msg = await([&](auto done) { client->login(done); });
    if (msg.failed()) qWarning() << "login failed:" << *msg.err;
    return client;
  }

  // An empty hash sends an empty id list, which is what adding a torrent needs, since no task
  // exists yet. Otherwise the list holds exactly that one hash.
  DownloaderMsg act(QBitTorrent& client, MissionType type, const Json& arguments,
                    const QString& hash) {
    const Json ids = hash.isEmpty() ? Json::array() : Json::array({hash.toStdString()});
    return await(
        [&](auto done) { client.torrentSimpleActionWithType(type, arguments, ids, done); });
  }

  /// Adds a torrent by uploading its file; gives the task's hash.
  QString addUploaded(QBitTorrent& client, const testdata::TestTorrent& t, bool paused) {
    Json args = Json::object();
    args["files"] = Json::array({QbForm::file(t.torrentFile, t.name + ".torrent")});
    args["paused"] = paused;
    // The folder is given explicitly, so the task doesn't depend on the daemon's default save
    // path, which another slot changes for a while.
    args["savepath"] = fx_->downloadDir.toStdString();
    const DownloaderMsg msg = act(client, MissionType::addTorrent, args, {});
    if (msg.failed()) qWarning() << "add failed:" << *msg.err;
    // The hash comes from the test torrent, not from the daemon's answer. A non-empty result means
    // the upload was accepted; the task may appear in the daemon's list only a moment later, so
    // callers poll for it.
    return msg.failed() ? QString() : t.infoHash;
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_FIXTURE(fx, "qbittorrent");
    // The copy keeps the fixture for the later slots, as fx is local to this one.
    fx_ = fx;
    QVERIFY(tmp_.isValid());
    QVERIFY(probe_.login(fx));
  }

  void loginKeepsTheCookie() {
    auto client = qbClient(nas());
    const DownloaderMsg msg = await([&](auto done) { client->login(done); });
    QVERIFY2(!msg.failed(), qPrintable(msg.err.value_or("")));
    QCOMPARE(msg.ok, QStringLiteral("login success"));
    QCOMPARE(msg.statusCode, 200);
    // The whole set-cookie value, attributes included, serves as the Cookie header.
    QVERIFY2(client->cookie.startsWith("SID="), qPrintable(client->cookie));
    QVERIFY(client->cookie.contains("path=/"));
    // The cookie lives in two places, the client's field and the HTTP client's default header.
    // Requests send the header, so both must agree after a login.
    QCOMPARE(client->httpClient->header("Cookie"), client->cookie.toUtf8());
    // A request that needs a session shows that the daemon accepts the stored value as it stands.
    QVERIFY(!await([&](auto done) { client->getNasData(done); }).failed());
  }

  // 4.5.2 answers "Ok." to any login that carries a valid cookie: the login carries none, so a
  // wrong password after an edit is reported as what it is.
  void reloginWithAWrongPasswordFails() {
    auto client = loggedIn();
    const QString cookie = client->cookie;
    QVERIFY(!cookie.isEmpty());
    // Only the password differs from the working entry, so the refusal can't come from a wrong
    // address or user.
    NasModel edited = nas({}, QStringLiteral("wrong-") + testdata::uniqueSuffix());
    const DownloaderMsg msg =
        await([&](auto done) { client->relogin(client->config, edited, done); });
    // The daemon reports refused credentials with status 200 and the verdict in the body, so the
    // status alone can't tell success from failure.
    QCOMPARE(msg.err, QStringLiteral("Fails."));
    QCOMPARE(msg.statusCode, 200);
    QCOMPARE(client->loginErrorCount, 1);
    QCOMPARE(client->cookie, cookie);  // a failed login keeps the old cookie
  }

  void syncWithRid() {
    CountingProxy proxy(daemonPort());
    auto client = qbClient(nas(proxy.url()));
    // This client has not logged in yet, unlike one from loggedIn(), so the sync itself has to
    // trigger the login.
    const DownloaderMsg full = await([&](auto done) { client->getNasData(done); });
    QVERIFY2(!full.failed(), qPrintable(full.err.value_or("")));
    // The request had to wait for a login first, then asked for everything.
    QCOMPARE(proxy.count("POST", "/api/v2/auth/login"), 1);
    QCOMPARE(proxy.requests.last().target, QByteArray("/api/v2/sync/maindata?rid=0"));
    const QJsonObject first = json(full).object();
    QCOMPARE(first.value("full_update").toBool(), true);
    // The rid of each answer becomes the rid of the next request: after an answer with rid 5 the
    // client asks for rid=5 and receives only what changed since.
    QCOMPARE(client->rid, first.value("rid").toInteger());
    QVERIFY(client->rid > 0);

    const auto t = testdata::makeDownloadingTorrent(tmp_.path(), "sync");
    QVERIFY2(t.ok(), qPrintable(t.error));
    QVERIFY(!addUploaded(*client, t, true).isEmpty());
    const qint64 before = client->rid;
    // The change shows in one of the next deltas (the daemon takes a moment to add it).
    QJsonObject delta;
    qint64 asked = before;
    // Up to 40 polls with 250 ms between them, so roughly ten seconds at most; the first one goes
    // out without a pause.
    for (int i = 0; i < 40 && !delta.value("torrents").toObject().contains(t.infoHash); ++i) {
      if (i) settle(250);
      // Taken before the call, because the answer overwrites client->rid. The check after the loop
      // needs the value that was sent, not the one that came back.
      asked = client->rid;
      const DownloaderMsg next = await([&](auto done) { client->getNasData(done); });
      QVERIFY2(!next.failed(), qPrintable(next.err.value_or("")));
      // A delta names a torrent only when it changed, so the loop must stop at the answer that
      // holds the new hash; the next one might no longer mention it.
      delta = json(next).object();
    }
    QVERIFY(delta.value("torrents").toObject().contains(t.infoHash));
    QCOMPARE(proxy.requests.last().target,
             QByteArray("/api/v2/sync/maindata?rid=") + QByteArray::number(asked));
    // A delta may leave full_update out altogether, which counts as false.
    QVERIFY(!delta.value("full_update").toBool(false));
    QCOMPARE(client->rid, delta.value("rid").toInteger());
    QVERIFY(client->rid > before);
    QVERIFY(!act(*client, MissionType::taskRemove, {{"deleteFiles", true}}, t.infoHash).failed());
  }

  void everyPathOfTheTable() {
    auto client = loggedIn();
    testdata::TorrentOptions twoFiles;
    // Two files give setFilePrio a second entry to address and let the file detail request be
    // checked for a size of 2.
    twoFiles.fileSizes = {40000, 30000};
    const auto t = testdata::makeSeedingTorrent(*fx_, tmp_.path(), "table", twoFiles);
    QVERIFY2(t.ok(), qPrintable(t.error));
    const QString hash = addUploaded(*client, t, true);
    QVERIFY(!hash.isEmpty());
    // Adding is asynchronous: the task must exist and have come to rest before the start and stop
    // steps below mean anything.
    QTRY_VERIFY_WITH_TIMEOUT(
        testdata::qbStoppedState(probe_.torrent(hash).value("state").toString()), 10000);
    // True means only that the daemon accepted the request. Most effects show up later, which is
    // why the calls below are followed by polling checks on the daemon's state.
    const auto ok = [&](MissionType type, const Json& args) {
      const DownloaderMsg msg = act(*client, type, args, hash);
      if (msg.failed()) qWarning() << missionTypeNames.name(type) << *msg.err;
      return !msg.failed() && msg.statusCode == 200;
    };
    // Asks the daemon anew on every call, so the QTRY macros see fresh values while they poll.
    const auto field = [&](const char* name) { return probe_.torrent(hash).value(name); };
    // The suffix tells a complete torrent from an incomplete one: "pausedUP" or "stoppedUP"
    // passes, "pausedDL" does not, although both are stopped.
    const auto seedingStopped = [&] {
      const QString state = field("state").toString();
      return testdata::qbStoppedState(state) && state.endsWith(QLatin1String("UP"));
    };

    QVERIFY(ok(MissionType::pauseAndStart, {{"pause", false}}));
    QTRY_VERIFY_WITH_TIMEOUT(!testdata::qbStoppedState(field("state").toString()), 10000);
    QVERIFY(ok(MissionType::pauseAndStart, {{"pause", true}}));
    QTRY_VERIFY_WITH_TIMEOUT(seedingStopped(), 10000);

    QVERIFY(ok(MissionType::torrentReverify, Json::object()));
    QTRY_VERIFY_WITH_TIMEOUT(seedingStopped(), 10000);
    QCOMPARE(field("progress").toDouble(), 1.0);
    QVERIFY(ok(MissionType::torrentReannounce, Json::object()));

    // The three tracker steps form a chain: extra is added, edited into moved, and moved is
    // removed. Each step depends on the list the previous one left.
    const std::string extra = testdata::closedTracker("/extra").toStdString();
    const std::string moved = testdata::closedTracker("/moved").toStdString();
    QVERIFY(ok(MissionType::addTracker, {{"urls", extra}}));
    QTRY_VERIFY(probe_.trackerUrls(hash).contains(QString::fromStdString(extra)));
    QVERIFY(ok(MissionType::editTracker, {{"origUrl", extra}, {"newUrl", moved}}));
    QTRY_VERIFY(probe_.trackerUrls(hash).contains(QString::fromStdString(moved)));
    // An edit has to replace the address; without this check, one that merely added the new
    // address would pass.
    QVERIFY(!probe_.trackerUrls(hash).contains(QString::fromStdString(extra)));
    QVERIFY(ok(MissionType::removeTracker, {{"urls", moved}}));
    QTRY_VERIFY(!probe_.trackerUrls(hash).contains(QString::fromStdString(moved)));

    // Limits are in bytes per second here, so 20480 is 20 KiB/s and the download limit of 30720 is
    // 30 KiB/s. The client passes them on unscaled.
    QVERIFY(ok(MissionType::setUploadLimit, {{"limit", 20480}}));
    QTRY_COMPARE(field("up_limit").toInteger(), 20480);
    QVERIFY(ok(MissionType::setDownloadLimit, {{"limit", 30720}}));
    QTRY_COMPARE(field("dl_limit").toInteger(), 30720);
    // Both limits travel in one request. Once the ratio has arrived, the seeding time of 60
    // minutes must be there too, so it is compared without polling.
    QVERIFY(ok(MissionType::setShareLimits, {{"ratioLimit", 1.5}, {"seedingTimeLimit", 60}}));
    QTRY_COMPARE(field("ratio_limit").toDouble(), 1.5);
    QCOMPARE(field("seeding_time_limit").toInteger(), 60);

    // A fresh name keeps the target distinct from the current folder, so the changed save_path
    // proves the move. The folder serves again below as the server-wide default.
    const QString elsewhere = QDir(fx_->downloadDir).filePath("moved-" + testdata::uniqueSuffix());
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(ok(MissionType::changeLocation, {{"location", elsewhere.toStdString()}}));
    QTRY_COMPARE_WITH_TIMEOUT(field("save_path").toString(), elsewhere, 10000);
    QVERIFY(ok(MissionType::taskRename, {{"name", "renamed"}}));
    QTRY_COMPARE(field("name").toString(), QStringLiteral("renamed"));

    // The id is the file's index, so 1 is the second of the two files, and priority 0 means it is
    // not downloaded. The check reads the same index from the daemon's list.
    QVERIFY(ok(MissionType::setFilePrio, {{"id", 1}, {"priority", 0}}));
    QTRY_COMPARE(probe_.read("/api/v2/torrents/files", {FormField("hash", hash)})
                     .array()
                     .at(1)
                     .toObject()
                     .value("priority")
                     .toInt(),
                 0);

    // The category must exist before it is assigned, as the daemon answers an unknown one with
    // 409. The probe creates it, so only the assignment tests the client.
    const QString category = "cat-" + testdata::uniqueSuffix();
    QVERIFY(!probe_.send("/api/v2/torrents/createCategory", {FormField("category", category)})
                 .failed());
    QVERIFY(ok(MissionType::setCategory, {{"category", category.toStdString()}}));
    QTRY_COMPARE(field("category").toString(), category);

    QVERIFY(ok(MissionType::addTags, {{"tags", "red,blue"}}));
    // The daemon returns tags sorted and joined by a comma and a space, so "red,blue" comes back
    // as "blue, red".
    QTRY_COMPARE(field("tags").toString(), QStringLiteral("blue, red"));
    QVERIFY(ok(MissionType::removeTags, {{"tags", "red"}}));
    QTRY_COMPARE(field("tags").toString(), QStringLiteral("blue"));

    const auto altSpeed = [&] {
      return probe_.send("/api/v2/transfer/speedLimitsMode").response.bodyText();
    };
    // The mode is compared as raw text. The first toggle must change it and the second must bring
    // the starting value back, which also leaves the daemon as it was found.
    const QString mode = altSpeed();
    QVERIFY(ok(MissionType::toggleSpeedLimitsMode, Json::object()));
    QTRY_VERIFY(altSpeed() != mode);
    QVERIFY(ok(MissionType::toggleSpeedLimitsMode, Json::object()));
    QTRY_COMPARE(altSpeed(), mode);

    // Server-wide settings go without task ids.
    const auto setPrefs = [&](MissionType type, const Json& prefs) {
      return !await([&](auto done) {
                client->torrentSimpleActionWithType(type, {{"json", prefs.dump()}}, Json::array(),
                                                    done);
              }).failed();
    };
    // Remembered before the first change, so the values can be written back further down.
    const QJsonObject prefs = probe_.preferences();
    QVERIFY(setPrefs(MissionType::setGlobalSpeedLimit, {{"dl_limit", 102400},
                                                        {"up_limit", 51200},
                                                        {"alt_dl_limit", 2048},
                                                        {"alt_up_limit", 1024}}));
    QTRY_COMPARE(probe_.preferences().value("dl_limit").toInteger(), 102400);
    QCOMPARE(probe_.preferences().value("alt_up_limit").toInteger(), 1024);
    QVERIFY(setPrefs(MissionType::setDownloadDir, {{"save_path", elsewhere.toStdString()}}));
    // Both sides go through QDir because the daemon may report the folder with a trailing slash.
    QTRY_COMPARE(QDir(probe_.preferences().value("save_path").toString()).absolutePath(),
                 QDir(elsewhere).absolutePath());
    // The later slots use the same daemon, so the four limits and the folder go back to the values
    // read at the start.
    QVERIFY(setPrefs(MissionType::setGlobalSpeedLimit,
                     {{"dl_limit", prefs.value("dl_limit").toInteger()},
                      {"up_limit", prefs.value("up_limit").toInteger()},
                      {"alt_dl_limit", prefs.value("alt_dl_limit").toInteger()},
                      {"alt_up_limit", prefs.value("alt_up_limit").toInteger()}}));
    QVERIFY(setPrefs(MissionType::setDownloadDir,
                     {{"save_path", prefs.value("save_path").toString().toStdString()}}));

    // The detail requests of the task.
    const DownloaderMsg info =
        await([&](auto done) { client->getTorrentDetail(hash.toStdString(), done); });
    QCOMPARE(json(info).array().first().toObject().value("hash").toString(), hash);
    const DownloaderMsg files =
        await([&](auto done) { client->getTaskFileDetail(hash.toStdString(), done); });
    QCOMPARE(json(files).array().size(), 2);
    const DownloaderMsg trackers =
        await([&](auto done) { client->getTaskTrackerDetail(hash.toStdString(), done); });
    // qBittorrent lists its DHT, PeX and LSD pseudo-trackers ahead of the torrent's own, so the
    // first entry is not a real address.
    QCOMPARE(json(trackers).array().first().toObject().value("url").toString(),
             QStringLiteral("** [DHT] **"));
    const DownloaderMsg peers =
        await([&](auto done) { client->getTaskPeerDetail(hash.toStdString(), done); });
    QVERIFY(json(peers).object().contains("peers"));
    QVERIFY(!await([&](auto done) { client->getPreferences(done); }).failed());

    QVERIFY(ok(MissionType::taskRemove, {{"deleteFiles", true}}));
    QTRY_VERIFY_WITH_TIMEOUT(probe_.torrent(hash).isEmpty(), 10000);
  }

  // "Fails." on torrents/add means nothing was added; the daemon's own texts reach the error.
  void failuresCarryTheDaemonsText() {
    auto client = loggedIn();
    const auto t = testdata::makeDownloadingTorrent(tmp_.path(), "twice");
    QVERIFY2(t.ok(), qPrintable(t.error));
    QVERIFY(!addUploaded(*client, t, true).isEmpty());

    Json again = Json::object();
    // The same torrent under another upload name: the daemon recognises a duplicate by its info
    // hash, not by the file name.
    again["files"] = Json::array({QbForm::file(t.torrentFile, "again.torrent")});
    DownloaderMsg msg = act(*client, MissionType::addTorrent, again, {});
    QVERIFY(msg.failed());
    QVERIFY2(msg.err->startsWith("Fails."), qPrintable(*msg.err));
    // As with a refused login, the status is 200 and only the body tells of the failure.
    QCOMPARE(msg.statusCode, 200);

    // With neither a file nor a link, the daemon has nothing to add and gives the same answer.
    msg = act(*client, MissionType::addTorrent, Json::object(), {});
    QVERIFY(msg.failed());
    QVERIFY(msg.err->startsWith("Fails."));

    const QString notTorrent = tmp_.filePath("notes.torrent");
    QFile file(notTorrent);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a torrent");
    // Closing flushes the text to disk before the upload reads the file.
    file.close();
    msg = act(*client, MissionType::addTorrent,
              {{"files", Json::array({QbForm::file(notTorrent, "notes.torrent")})}}, {});
    // Here the HTTP status carries the failure, and the daemon quotes the upload name passed to
    // QbForm::file.
    QCOMPARE(msg.statusCode, 415);
    QVERIFY2(msg.err->contains("'notes.torrent' is not a valid torrent file."),
             qPrintable(*msg.err));

    msg = act(*client, MissionType::setCategory, {{"category", "no-such-category"}}, t.infoHash);
    QCOMPARE(msg.statusCode, 409);
    // The daemon's own text comes last, after a prefix set off by a colon, so only the end is
    // compared.
    QVERIFY2(msg.err->endsWith(": Incorrect category name"), qPrintable(*msg.err));

    msg = await([&](auto done) {
      client->getTaskFileDetail(testdata::randomInfoHash().toStdString(), done);
    });
    QCOMPARE(msg.statusCode, 404);
    QCOMPARE(msg.err, QStringLiteral("Torrent hash was not found"));

    // torrentSet has no qBittorrent request behind it. The client refuses it itself, so there is
    // no HTTP status to report.
    msg = act(*client, MissionType::torrentSet, Json::object(), t.infoHash);
    QCOMPARE(msg.err, QStringLiteral("The downloader can't do this action: torrentSet."));
    QCOMPARE(msg.statusCode, std::nullopt);

    QVERIFY(!act(*client, MissionType::taskRemove, {{"deleteFiles", true}}, t.infoHash).failed());
  }

  void bogusCookie_data() {
    // The expired-session text is translated, so the whole scenario runs once per language.
    QTest::addColumn<UserLang>("lang");
    QTest::newRow("en") << UserLang::en;
    QTest::newRow("zh") << UserLang::zh;
  }
  // A session the daemon no longer knows (a restart, a changed password): a refused sync
  // request or form post renews it, one login at a time, and the next sync starts at rid 0.
  void bogusCookie() {
    QFETCH(UserLang, lang);
    CountingProxy proxy(daemonPort());
    auto client = qbClient(nas(proxy.url()), qbConfig(lang));
    const QString expired = "403: " + S::forLanguage(lang).sessionExpired();
    // Setting the field alone would leave the old cookie in the default header, so the HTTP client
    // is rebuilt to make the bogus value really go out.
    auto forgetSession = [&] {
      client->cookie = QStringLiteral("SID=bogus");
      QVERIFY(MakeDio::makeDioQb(*client).isEmpty());
    };
    forgetSession();
    // Any value other than 0 would do; it makes the reset after the new login visible.
    client->rid = 7;

    // A sync request and a form post refused at the same time start one login between them.
    std::optional<DownloaderMsg> sync, prefs;
    // Both requests start before the event loop runs again, so they are in flight together and
    // both are refused.
    client->getNasData([&](DownloaderMsg m) { sync = std::move(m); });
    client->getPreferences([&](DownloaderMsg m) { prefs = std::move(m); });
    QTRY_VERIFY(sync && prefs);
    // The refused requests are not repeated after the new login: their callers get the expiry
    // text, and only later requests benefit from the renewed session.
    QCOMPARE(sync->statusCode, 403);
    QCOMPARE(*sync->err, expired);
    QCOMPARE(*prefs->err, expired);
    QTRY_VERIFY(client->cookie != QStringLiteral("SID=bogus"));
    QVERIFY(client->cookie.startsWith("SID="));
    // Leaves time for a surplus second login to reach the proxy before the count is taken.
    settle(300);
    QCOMPARE(proxy.count("POST", "/api/v2/auth/login"), 1);
    QCOMPARE(client->rid, 0);
    const DownloaderMsg full = await([&](auto done) { client->getNasData(done); });
    QVERIFY2(!full.failed(), qPrintable(full.err.value_or("")));
    QVERIFY(json(full).object().value("full_update").toBool());

    // A form post alone renews it too.
    forgetSession();
    const DownloaderMsg msg = await([&](auto done) { client->getPreferences(done); });
    QCOMPARE(msg.statusCode, 403);
    QCOMPARE(*msg.err, expired);
    QTRY_VERIFY(client->cookie != QStringLiteral("SID=bogus"));
    settle(300);
    // The proxy counts over the whole slot: one login for the pair above and one for this request.
    QCOMPARE(proxy.count("POST", "/api/v2/auth/login"), 2);
    QVERIFY(!await([&](auto done) { client->getPreferences(done); }).failed());
  }

  // A wrong password: exactly as many logins as the limit allows, then the refusal text and no
  // further traffic.
  void wrongPasswordStopsAtTheLimit() {
    CountingProxy proxy(daemonPort());
    auto client = qbClient(nas(proxy.url(), "wrong-" + testdata::uniqueSuffix()));
    QCOMPARE(client->config.httpConf.maxLoginRetry, 3);
    // A limit of 3 retries allows the first login plus three more, so the text names 4 failures
    // and the proxy has to see 4 logins.
    const QString refusal = S::forLanguage(UserLang::en).loginRefusedTooMany(4);

    const DownloaderMsg msg = await([&](auto done) { client->getNasData(done); }, 60000);
    QCOMPARE(msg.err, refusal);
    QCOMPARE(proxy.count("POST", "/api/v2/auth/login"), 4);
    // All four requests are logins, so the sync itself was never sent.
    QCOMPARE(proxy.requests.size(), 4);
    QCOMPARE(client->loginErrorCount, 4);
    // This counter belongs to logins refused with 403. A wrong password is answered with status
    // 200, so it raises only loginErrorCount.
    QCOMPARE(client->authErrorCount, 0);

    // Once the limit is passed, even an explicit login is answered locally with the same text, and
    // the request count stays at 4.
    QCOMPARE(await([&](auto done) { client->getPreferences(done); }).err, refusal);
    QCOMPARE(await([&](auto done) { client->login(done); }).err, refusal);
    settle(300);
    QCOMPARE(proxy.requests.size(), 4);
  }
};

QTEST_GUILESS_MAIN(TestQbittorrent)
#include "tst_qbittorrent.moc"
