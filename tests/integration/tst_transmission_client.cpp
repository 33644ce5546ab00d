// The Transmission client against a real transmission-daemon 3.00: login, the fetches, every
// operation of the dispatch table with the daemon's own state read back, and a daemon restart in
// the middle of a session.
#include "await_msg.h"
#include "daemon_fixture.h"
#include "isolate/downloader/toDio/dio_tr.h"
#include "isolate/downloader/transmission.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

// Builds the server record that every login in these tests uses. An empty `url` means the
// fixture's own address. The title "Box" matters, because refusedOperationIsNotSent expects it at
// the start of the error text.
NasModel serverOf(const DaemonFixture& fx, const QString& url = {}) {
  NasModel nas;
  nas.title = "Box";
  nas.type = NasType::tr;
  nas.url = url.isEmpty() ? fx.url : url;
  nas.auth->account.user = fx.user;
  nas.auth->account.passwd = fx.password;
  return nas;
}

/// The reply document as a record, for reading back in the test.
Json jsonOf(const DownloaderMsg& msg) {
  // A reply without a document becomes a null record. Indexing that temporary by key gives null
  // again, so a chain such as ["arguments"]["torrents"] ends in null instead of failing.
  const ReplyDocument* doc = msg.document();
  return doc ? Json::parse(doc->toText().toStdString()) : Json();
}

// The directory macro is joined to the path by the compiler, so it has to expand to a string
// literal.
QString scriptPath() {
  return QStringLiteral(MORVIK_SOURCE_DIR "/scripts/daemons/transmission.sh");
}

// True only when the script ends within 90 seconds, by itself and with code 0. The exit status is
// checked first because the code means nothing after a crash. The script's output goes to the
// test's own output.
bool runScript(const QString& action, const QString& stateDir) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(QStringLiteral("bash"), {scriptPath(), action, stateDir});
  return p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One short attempt of at most 200 ms, meant to be called repeatedly while a daemon is starting.
bool portAnswers(quint16 port) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, port);
  return s.waitForConnected(200);
}

// Tells whether the process has ended, counting a zombie as ended: its /proc entry stays until the
// parent collects it, which this test cannot do for a daemon that the script started.
bool processGone(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  // The state letter follows the process name, which is in parentheses and may itself contain
  // spaces or parentheses, hence the search from the end. In "812 (transmission-da) Z 1" the
  // letter is two places after the last ")". An empty read finds no ")" and counts as still
  // running.
  const qsizetype close = line.lastIndexOf(')');
  return close > 0 && line.mid(close + 2, 1) == "Z";
}

}  // namespace

// The daemon behind `fx` is shared by the tests and keeps its state between them, while the client
// is new for each one. Tests therefore remove the torrents they add and put changed session
// settings back; only restartMidSession works on a daemon of its own.
class TestTransmissionClient : public QObject {
  Q_OBJECT

  DaemonFixture fx;
  std::unique_ptr<Transmission> client;
  // Holds the source data of all the test torrents for the whole run, so each test passes a
  // different name when it makes one.
  QTemporaryDir tmp;

  // Sends an operation through the client's dispatch and returns the final reply. `ids` is an
  // empty array for operations that name no torrent: adding one and changing session settings.
  DownloaderMsg run(MissionType type, const Json& arguments, const Json& ids) {
    return awaitMsg(
        [&](auto done) { client->torrentSimpleActionWithType(type, arguments, ids, done); });
  }

  /// One torrent as the daemon has it now.
  Json torrent(qint64 id, const QStringList& fields) {
    // Sends torrent-get directly with just the fields asked for, so a check does not depend on the
    // client's own field lists. It still goes through `client`, and so needs the login made in
    // init().
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      DioTr::dioTr(*client, Json{{"fields", jsonio::textList(fields)}, {"ids", Json::array({id})}},
                   QStringLiteral("torrent-get"), done);
    });
    // For an id it does not know the daemon answers with an empty list, which becomes a null
    // record here. The removal tests wait for exactly that null.
    const Json list = jsonOf(msg)["arguments"]["torrents"];
    return list.empty() ? Json() : list[0];
  }

  Json session() {
    return jsonOf(awaitMsg([&](auto done) { client->getNasData(done); }))["arguments"];
  }

  /// Adds a torrent file by its metainfo; its id.
  qint64 addMetainfo(const testdata::TestTorrent& t, bool paused = false) {
    // The id is read from "torrent-added", which the daemon sends only for a new torrent; a known
    // one comes back under "torrent-duplicate". Callers must therefore pass a torrent that the
    // daemon does not have yet.
    const DownloaderMsg msg = run(MissionType::addTorrent,
                                  Json{{"download-dir", fx.downloadDir.toStdString()},
                                       {"metainfo", t.torrentData.toBase64().toStdString()},
                                       {"paused", paused}},
                                  Json::array());
    return jsonOf(msg)["arguments"]["torrent-added"].value("id", qint64(-1));
  }

 private slots:
  void initTestCase() {
    // Without a usable daemon the whole class is skipped, or fails where the fixture says that it
    // must not be missing. Either way no test function runs.
    fx = DaemonFixture::load("transmission");
    if (!fx.ok()) {
      if (fx.mustFail) QFAIL(qPrintable(fx.error));
      QSKIP(qPrintable(fx.error));
    }
    QVERIFY(tmp.isValid());
  }

  // Runs before every test function and every data row, so a session id or setting changed on the
  // client in one test cannot reach the next.
  void init() {
    client = std::make_unique<Transmission>();
    const DownloaderMsg msg =
        awaitMsg([&](auto done) { client->relogin(GlobalConfig{}, serverOf(fx), done); });
    QVERIFY2(!msg.failed(), describe(msg));
  }

  void cleanup() { client.reset(); }

  void loginLearnsTheSessionId() {
    QCOMPARE(client->sessionId.isEmpty(), false);
    const DownloaderMsg msg = awaitMsg([&](auto done) { client->getNasData(done); });
    QVERIFY2(!msg.failed(), describe(msg));
    // This client leaves `ok` unset on success, and loginFailures checks the same for failure. The
    // outcome has to be read from failed().
    QCOMPARE(msg.ok, std::nullopt);
    QCOMPARE(msg.statusCode, 200);
  }

  void loginFailures_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("wrong password") << "password";
    QTest::newRow("URL without the RPC path") << "root";
  }
  void loginFailures() {
    QFETCH(QString, what);
    NasModel nas = serverOf(fx);
    // Putting text in front of the real password gives a wrong one whatever the fixture's password
    // is.
    if (what == "password") nas.auth->account.passwd = "wrong-" + fx.password;
    // Only the path is dropped. Scheme, host and port stay, so the request still reaches this
    // daemon, but at its root.
    if (what == "root") nas.url = QUrl(fx.url).adjusted(QUrl::RemovePath).toString();
    // A separate client, so the attempt starts without the session that init() opened.
    Transmission other;
    const DownloaderMsg msg =
        awaitMsg([&](auto done) { other.relogin(GlobalConfig{}, nas, done); });
    QVERIFY(msg.failed());
    QCOMPARE(msg.ok, std::nullopt);
    if (what == "password") {
      QCOMPARE(msg.statusCode, 401);
      QVERIFY2(msg.err->contains("401"), qPrintable(*msg.err));
    } else {
      // The daemon sends a POST to its root on to the web page: refused, not followed.
      QCOMPARE(msg.statusCode, 301);
      QVERIFY2(msg.err->contains("redirected to http://127.0.0.1:"), qPrintable(*msg.err));
    }
    // The wrong password contains the real one, so this also catches an error text that repeats
    // the password as it was sent.
    QVERIFY(!msg.err->contains(fx.password));
  }

  void fetches() {
    testdata::TestTorrent t = testdata::makeSeedingTorrent(fx, tmp.path(), "fetch");
    QVERIFY2(t.ok(), qPrintable(t.error));
    const qint64 id = addMetainfo(t);
    QVERIFY(id > 0);

    const Json settings = session();
    QCOMPARE(QString::fromStdString(settings.value("download-dir", "")), fx.downloadDir);
    const Json stats = jsonOf(awaitMsg([&](auto done) { client->getNasSpeedData(done); }));
    QVERIFY(stats["arguments"].contains("downloadSpeed"));

    const DownloaderMsg full = awaitMsg([&](auto done) { client->getTorrentList(done); });
    QVERIFY2(!full.failed(), describe(full));
    const Json torrents = jsonOf(full)["arguments"]["torrents"];
    // Searched by id, not by position, because the shared daemon may hold other torrents.
    QVERIFY(std::any_of(torrents.begin(), torrents.end(),
                        [&](const Json& x) { return x["id"] == id; }));
    // The daemon returns one member for each requested field it knows, so this number has to
    // follow the client's list of fields. The same goes for the 39 of the detail request below.
    QCOMPARE(torrents[0].size(), 26u);

    // Transmission sends "removed" only when a request asks for the recently active torrents. Its
    // presence below shows that the client left the full list for that form once `rid` was 1.
    client->rid = 1;
    client->config.show.task.tracker = true;
    const Json recent = jsonOf(awaitMsg([&](auto done) { client->getTorrentList(done); }));
    QVERIFY(recent["arguments"].contains("removed"));

    const DownloaderMsg detail = awaitMsg([&](auto done) { client->getTorrentDetail(id, done); });
    const Json one = jsonOf(detail)["arguments"]["torrents"][0];
    QCOMPARE(one.size(), 39u);
    QCOMPARE(QString::fromStdString(one["hashString"]), t.infoHash);
    QCOMPARE(one["files"].size(), 1u);
    QVERIFY(one["trackerStats"].is_array());
    run(MissionType::taskRemove, Json{{"delete-local-data", true}}, Json::array({id}));
  }

  void addFromLinkPauseStartAndRemove() {
    // A random link has an info hash that the daemon has not seen, so the first add is a real one
    // and only the second is a duplicate.
    const testdata::MagnetLink link = testdata::randomMagnet();
    const DownloaderMsg added =
        run(MissionType::addTorrent, Json{{"filename", link.uri.toStdString()}, {"paused", true}},
            Json::array());
    QVERIFY2(!added.failed(), describe(added));
    const qint64 id = jsonOf(added)["arguments"]["torrent-added"].value("id", qint64(-1));
    QVERIFY(id > 0);
    QCOMPARE(QString::fromStdString(torrent(id, {"hashString"})["hashString"]), link.infoHash);
    QCOMPARE(torrent(id, {"status"})["status"], 0);
    // The same link again: the daemon answers "success" with "torrent-duplicate", and nothing
    // was added.
    const DownloaderMsg again =
        run(MissionType::addTorrent, Json{{"filename", link.uri.toStdString()}, {"paused", true}},
            Json::array());
    QVERIFY(again.failed());
    QVERIFY2(again.err->startsWith("torrent-duplicate: the server already has this torrent"),
             qPrintable(*again.err));

    // The reply may come before the torrent changes state, so the status is polled. Any value but
    // 0 will do, since a started torrent may be queued or already running.
    QVERIFY(!run(MissionType::pauseAndStart, Json{{"pause", false}}, Json::array({id})).failed());
    QTRY_VERIFY(torrent(id, {"status"})["status"] != 0);
    QVERIFY(!run(MissionType::pauseAndStart, Json{{"pause", true}}, Json::array({id})).failed());
    QTRY_COMPARE(torrent(id, {"status"})["status"], 0);

    QVERIFY(!run(MissionType::taskRemove, Json{{"delete-local-data", false}}, Json::array({id}))
                 .failed());
    QTRY_VERIFY(torrent(id, {"id"}).is_null());
  }

  void removeWithAndWithoutData() {
    testdata::TestTorrent keep = testdata::makeSeedingTorrent(fx, tmp.path(), "keep");
    testdata::TestTorrent gone = testdata::makeSeedingTorrent(fx, tmp.path(), "gone");
    QVERIFY(keep.ok() && gone.ok());
    const qint64 keepId = addMetainfo(keep);
    const qint64 goneId = addMetainfo(gone);
    QVERIFY(!run(MissionType::taskRemove, Json{{"delete-local-data", false}}, Json::array({keepId}))
                 .failed());
    QVERIFY(!run(MissionType::taskRemove, Json{{"delete-local-data", true}}, Json::array({goneId}))
                 .failed());
    QTRY_VERIFY(torrent(keepId, {"id"}).is_null() && torrent(goneId, {"id"}).is_null());
    // Looked at only after both torrents have left the daemon, when a wrong deletion would have
    // had its chance. The deleted data is polled for instead, as it may go a little later than the
    // torrent.
    QVERIFY(QFileInfo::exists(keep.dataPath));
    QTRY_VERIFY(!QFileInfo::exists(gone.dataPath));
  }

  void reannounceVerifyLabelsAndGroup() {
    testdata::TestTorrent t = testdata::makeSeedingTorrent(fx, tmp.path(), "misc");
    QVERIFY(t.ok());
    const qint64 id = addMetainfo(t);
    // A reannounce has no state to read back here, so only its acceptance is checked; the
    // verification after it is followed to its end.
    QVERIFY(!run(MissionType::torrentReannounce, Json::object(), Json::array({id})).failed());
    QVERIFY(!run(MissionType::torrentReverify, Json::object(), Json::array({id})).failed());
    // Verifying runs or is queued, and ends with every byte present.
    QTRY_VERIFY_WITH_TIMEOUT(torrent(id, {"status", "percentDone"})["status"] == 6 &&
                                 torrent(id, {"percentDone"})["percentDone"] == 1,
                             20000);

    // The JSON library makes an object of a braced list only when each element is itself a pair
    // that starts with a string. The outer list is one such pair; {"tv", "hd"} is two plain
    // strings and stays an array.
    QVERIFY(!run(MissionType::setTags, Json{{"labels", {"tv", "hd"}}}, Json::array({id})).failed());
    QCOMPARE(torrent(id, {"labels"})["labels"], Json({"tv", "hd"}));
    const DownloaderMsg comma =
        run(MissionType::setTags, Json{{"labels", {"a,b"}}}, Json::array({id}));
    QVERIFY(comma.failed());
    QVERIFY2(comma.err->contains("comma"), qPrintable(*comma.err));

    // Groups came with Transmission 4 (rpc-version 17): 3.00 answers success, keeps nothing and
    // reads 0 for every torrent.
    QVERIFY(!run(MissionType::setCategory, Json{{"group", "movies"}}, Json::array({id})).failed());
    // A daemon that reports no rpc-version counts as 0 and takes the branch for 3.00.
    if (session().value("rpc-version", 0) >= 17) {
      QCOMPARE(torrent(id, {"group"})["group"], "movies");
    } else {
      QCOMPARE(torrent(id, {"group"})["group"], 0);
    }
    run(MissionType::taskRemove, Json{{"delete-local-data", true}}, Json::array({id}));
  }

  void trackersAddReplaceRemove() {
    testdata::TestTorrent t = testdata::makeSeedingTorrent(fx, tmp.path(), "trackers");
    QVERIFY(t.ok());
    const qint64 id = addMetainfo(t, true);
    // Asks the daemon anew at each call, so every check below sees the trackers as they are after
    // the latest operation.
    auto announces = [&] {
      QStringList urls;
      // The reply needs a name of its own: looping directly over a member of the returned
      // temporary would leave the loop with a reference into a destroyed object.
      const Json now = torrent(id, {"trackers"});
      for (const Json& tr : now["trackers"]) {
        urls << QString::fromStdString(tr["announce"]);
      }
      return urls;
    };
    // Replacing and removing take the daemon's tracker id, not the URL, so the id is looked up
    // just before each use. The result is -1 when no tracker has that URL.
    auto trackerId = [&](const QString& url) {
      const Json now = torrent(id, {"trackers"});
      for (const Json& tr : now["trackers"]) {
        if (QString::fromStdString(tr["announce"]) == url) return tr["id"].get<qint64>();
      }
      return qint64(-1);
    };
    const QString added = testdata::closedTracker("/added");
    const QString replaced = testdata::closedTracker("/replaced");
    QVERIFY(!run(MissionType::addTracker, Json{{"trackerAdd", {added.toStdString()}}},
                 Json::array({id}))
                 .failed());
    QVERIFY2(announces().contains(added), qPrintable(announces().join(' ')));
    QVERIFY(!run(MissionType::editTracker,
                 Json{{"trackerReplace", {trackerId(added), replaced.toStdString()}}},
                 Json::array({id}))
                 .failed());
    QVERIFY(announces().contains(replaced) && !announces().contains(added));
    QVERIFY(!run(MissionType::removeTracker, Json{{"trackerRemove", {trackerId(replaced)}}},
                 Json::array({id}))
                 .failed());
    // The whole list is compared, so this also shows that the tracker the torrent was made with
    // survived all three edits.
    QCOMPARE(announces(), QStringList{testdata::closedTracker()});
    run(MissionType::taskRemove, Json{{"delete-local-data", true}}, Json::array({id}));
  }

  void filePrioritiesAndWantedFiles() {
    testdata::TorrentOptions options;
    // Two files, so that indexes 0 and 1 can be given opposite settings and a change to one can be
    // seen to spare the other.
    options.fileSizes = {32 * 1024, 32 * 1024};
    testdata::TestTorrent t = testdata::makeDownloadingTorrent(tmp.path(), "files", options);
    QVERIFY(t.ok());
    const qint64 id = addMetainfo(t, true);
    QVERIFY(
        !run(MissionType::setFilePrio, Json{{"files-unwanted", {1}}}, Json::array({id})).failed());
    Json stats = torrent(id, {"fileStats"})["fileStats"];
    QCOMPARE(stats[0]["wanted"], true);
    QCOMPARE(stats[1]["wanted"], false);
    // File 0 goes to high in this request and file 1 to low in the next. Reading 1 and -1
    // afterwards shows that the second request left the first file alone.
    QVERIFY(!run(MissionType::setFilePrio, Json{{"priority-high", {0}}, {"files-wanted", {1}}},
                 Json::array({id}))
                 .failed());
    QVERIFY(!run(MissionType::setFilePrio, Json{{"priority-low", {1}}, {"files-wanted", {1}}},
                 Json::array({id}))
                 .failed());
    stats = torrent(id, {"fileStats"})["fileStats"];
    QCOMPARE(stats[0]["priority"], 1);
    QCOMPARE(stats[1]["priority"], -1);
    QCOMPARE(stats[1]["wanted"], true);
    run(MissionType::taskRemove, Json{{"delete-local-data", true}}, Json::array({id}));
  }

  void perTaskLimitsRenameAndMove() {
    testdata::TestTorrent t = testdata::makeSeedingTorrent(fx, tmp.path(), "move");
    QVERIFY(t.ok());
    const qint64 id = addMetainfo(t, true);
    QVERIFY(!run(MissionType::torrentSet,
                 Json{{"downloadLimit", 120},
                      {"downloadLimited", true},
                      {"uploadLimit", 60},
                      {"uploadLimited", true},
                      {"seedRatioLimit", 1.5},
                      {"seedRatioMode", 1},
                      {"peer-limit", 7}},
                 Json::array({id}))
                 .failed());
    const Json limits =
        torrent(id, {"downloadLimit", "downloadLimited", "uploadLimit", "uploadLimited",
                     "seedRatioLimit", "seedRatioMode", "peer-limit"});
    QCOMPARE(limits["downloadLimit"], 120);
    QCOMPARE(limits["downloadLimited"], true);
    QCOMPARE(limits["uploadLimit"], 60);
    // 1.5 has an exact binary form, so it survives the trip through JSON and can be compared for
    // equality.
    QCOMPARE(limits["seedRatioLimit"], 1.5);
    QCOMPARE(limits["seedRatioMode"], 1);
    QCOMPARE(limits["peer-limit"], 7);

    // The rename takes the torrent's current top-level name as the path and the new name alone.
    // `t.name` keeps the old one, so everything below has to use `newName`.
    const QString newName = t.name + "-renamed";
    QVERIFY(!run(MissionType::taskRename,
                 Json{{"path", t.name.toStdString()}, {"name", newName.toStdString()}},
                 Json::array({id}))
                 .failed());
    QTRY_COMPARE(QString::fromStdString(torrent(id, {"name"})["name"]), newName);
    QTRY_VERIFY(QFileInfo::exists(QDir(fx.downloadDir).filePath(newName)));

    // Lies inside the download folder, where the daemon already writes, and has a unique suffix so
    // that an earlier run cannot have left the expected file there.
    const QString elsewhere = QDir(fx.downloadDir).filePath("moved-" + testdata::uniqueSuffix());
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(!run(MissionType::changeLocation,
                 Json{{"location", elsewhere.toStdString()}, {"move", true}}, Json::array({id}))
                 .failed());
    QTRY_COMPARE(QString::fromStdString(torrent(id, {"downloadDir"})["downloadDir"]), elsewhere);
    QTRY_VERIFY(QFileInfo::exists(QDir(elsewhere).filePath(newName)));
    // Checked once the file is at its new place: the data was moved, not copied.
    QVERIFY(!QFileInfo::exists(QDir(fx.downloadDir).filePath(newName)));
    run(MissionType::taskRemove, Json{{"delete-local-data", true}}, Json::array({id}));
  }

  void globalLimitsAndDownloadDir() {
    const Json before = session();
    // The values differ in each pair, 321 and 123, 11 and 12, so a mix-up of down and up would
    // show. The alternative speeds start switched off, which makes switching them on below a real
    // change.
    QVERIFY(!run(MissionType::setGlobalSpeedLimit,
                 Json{{"speed-limit-down-enabled", true},
                      {"speed-limit-up-enabled", true},
                      {"speed-limit-down", 321},
                      {"speed-limit-up", 123},
                      {"alt-speed-down", 11},
                      {"alt-speed-up", 12},
                      {"alt-speed-enabled", false}},
                 Json::array())
                 .failed());
    Json after = session();
    QCOMPARE(after["speed-limit-down"], 321);
    QCOMPARE(after["speed-limit-up"], 123);
    QCOMPARE(after["speed-limit-down-enabled"], true);
    QCOMPARE(after["alt-speed-down"], 11);
    QVERIFY(!run(MissionType::setGlobalSpeedLimit, Json{{"alt-speed-enabled", true}}, Json::array())
                 .failed());
    QCOMPARE(session()["alt-speed-enabled"], true);
    // Switches the limits off again for the tests that share the daemon. The numbers stay stored
    // but no longer apply.
    run(MissionType::setGlobalSpeedLimit,
        Json{{"speed-limit-down-enabled", false},
             {"speed-limit-up-enabled", false},
             {"alt-speed-enabled", false}},
        Json::array());

    const QString other = QDir(tmp.path()).filePath("default-dir");
    QVERIFY(QDir().mkpath(other));
    QVERIFY(!run(MissionType::setDownloadDir, Json{{"download-dir", other.toStdString()}},
                 Json::array())
                 .failed());
    QCOMPARE(QString::fromStdString(session()["download-dir"]), other);
    // Put back because fetches() expects the fixture's folder as the default, and the daemon keeps
    // this setting.
    run(MissionType::setDownloadDir, Json{{"download-dir", before["download-dir"]}}, Json::array());
    QCOMPARE(session()["download-dir"], before["download-dir"]);
  }

  void refusedOperationIsNotSent() {
    // The id need not exist, since the client refuses the operation itself.
    const DownloaderMsg msg = run(MissionType::addTags, Json{{"tags", "x"}}, Json::array({1}));
    QCOMPARE(msg.err, QString("Box can't do this action: addTags."));
  }

  // A daemon of its own, restarted under the client: the next command meets 409, renews the
  // session id, is sent once more and is carried out.
  void restartMidSession() {
    QTemporaryDir state;
    QVERIFY(runScript("start", state.path()));
    // The fixture finds its daemon through this variable. It points to the private daemon just for
    // the one load and is then set back for whatever reads it later.
    const QByteArray shared = qgetenv("MORVIK_FIXTURE_STATE");
    qputenv("MORVIK_FIXTURE_STATE", state.path().toUtf8());
    const DaemonFixture own = DaemonFixture::load("transmission");
    qputenv("MORVIK_FIXTURE_STATE", shared);
    QVERIFY2(own.ok(), qPrintable(own.error));
    QProcess restarted;
    // Declared after `state` and `restarted`, so it runs before either is destroyed, and also when
    // a failed check returns early. The restarted daemon is a child of this test and is stopped
    // here; the script's stop covers an end before the restart.
    auto stopAll = qScopeGuard([&] {
      if (restarted.state() != QProcess::NotRunning) {
        restarted.terminate();
        if (!restarted.waitForFinished(15000)) restarted.kill();
        restarted.waitForFinished(5000);
      }
      runScript("stop", state.path());
    });

    Transmission tr;
    QVERIFY(
        !awaitMsg([&](auto done) { tr.relogin(GlobalConfig{}, serverOf(own), done); }).failed());
    // Kept to show at the end that the id really changed.
    const QString firstId = tr.sessionId;
    QVERIFY(!awaitMsg([&](auto done) { tr.getNasData(done); }).failed());

    // Stop the daemon this test started, by its PID, and start it again on the same folder.
    QVERIFY(::kill(pid_t(own.pid), SIGTERM) == 0);
    // The old daemon must be gone before the new one starts, as both use the same port and
    // configuration folder.
    QTRY_VERIFY_WITH_TIMEOUT(processGone(own.pid), 20000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", own.workDir + "/home");
    restarted.setProcessEnvironment(env);
    restarted.setStandardInputFile(QProcess::nullDevice());
    restarted.setStandardOutputFile(state.filePath("restarted.log"));
    restarted.setStandardErrorFile(state.filePath("restarted.log"));
    // "-f" keeps the daemon in the foreground, so that this QProcess is the daemon and can
    // terminate it. "-g" gives it the old configuration folder, and with it the same port and
    // login.
    restarted.start("transmission-daemon", {"-f", "-g", own.value("CONFIG_DIR")});
    QVERIFY(restarted.waitForStarted(5000));
    const quint16 port = quint16(own.value("RPC_PORT").toUInt());
    // A started process is not yet a listening one. Without this wait the command could meet a
    // refused connection instead of the 409.
    QTRY_VERIFY_WITH_TIMEOUT(portAnswers(port), 15000);

    const testdata::MagnetLink link = testdata::randomMagnet("restart");
    DownloaderMsg added;
    added = awaitMsg([&](auto done) {
      tr.torrentSimpleActionWithType(MissionType::addTorrent,
                                     Json{{"filename", link.uri.toStdString()}, {"paused", true}},
                                     Json::array(), done);
    });
    QVERIFY2(!added.failed(), describe(added));
    QCOMPARE(added.ok, std::nullopt);
    QVERIFY(tr.sessionId != firstId);
    const Json addedTorrent = jsonOf(added)["arguments"]["torrent-added"];
    // A hash under "torrent-added" shows that the command was carried out, and just once: had the
    // first attempt added it too, the second would have been answered as a duplicate.
    QCOMPARE(QString::fromStdString(addedTorrent.value("hashString", "")), link.infoHash);
  }
};

// Gives the tests an application object with an event loop, which the network replies need, but no
// display.
QTEST_GUILESS_MAIN(TestTransmissionClient)
#include "tst_transmission_client.moc"
