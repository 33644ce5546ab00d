// The aria2 client against a real aria2c 1.36: login, the fetches and every operation of the
// dispatch table that aria2 carries out, with the daemon's own state read back.
#include "await_msg.h"
#include "daemon_fixture.h"
#include "data_model/torrentlist.h"
#include "isolate/downloader/aria2.h"
#include "isolate/downloader/login/dio_aria2.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

NasModel serverOf(const DaemonFixture& fx, const QString& secret) {
  NasModel nas;
  nas.title = "Box";
  nas.type = NasType::aria2;
  nas.url = fx.url;
  nas.auth->account.token = secret;
  return nas;
}

// A message without a document gives JSON null instead of a crash, so a caller that may meet a
// failure has to check the type first, as call() does.
Json jsonOf(const DownloaderMsg& msg) {
  const ReplyDocument* doc = msg.document();
  return doc ? Json::parse(doc->toText().toStdString()) : Json();
}

}  // namespace

// The tests share one aria2 daemon and what they add stays there, so each test that adds a task
// also removes it. A task left behind would show up in the lists and counts of later tests.
class TestAria2Client : public QObject {
  Q_OBJECT

  DaemonFixture fx;
  // The HTTP server that the daemon downloads its test files from.
  DaemonFixture files;
  // Made anew and logged in by init() for each test, so counts and prints set on it do not carry
  // over.
  std::unique_ptr<Aria2> client;
  QTemporaryDir tmp;

  // Sends one operation through the dispatch and waits for its callback, so that tests can read
  // the answer as a return value.
  DownloaderMsg run(MissionType type, const Json& arguments, const Json& ids) {
    return awaitMsg(
        [&](auto done) { client->torrentSimpleActionWithType(type, arguments, ids, done); });
  }

  /// One call with the secret and `params`; its "result".
  Json call(const QString& method, const Json& params) {
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      Login::dioAria2(*client, Json{{"params", params}}, method, done);
    });
    // An error reply has no "result", so a refused call comes back as JSON null and not as a
    // failed test.
    const Json reply = jsonOf(msg);
    return reply.is_object() ? reply.value("result", Json()) : Json();
  }

  QString status(const QString& gid) {
    // The second parameter limits the answer to the named members. Anything but an object counts
    // as "gone", which is how a gid the daemon no longer knows appears, but a call that failed for
    // another reason gives the same word.
    const Json s = call("aria2.tellStatus", Json::array({gid.toStdString(), {"status"}}));
    return s.is_object() ? QString::fromStdString(s.value("status", "")) : QString("gone");
  }

  /// A slow HTTP download that starts paused; its gid.
  QString addPausedDownload() {
    // "pause" keeps the task waiting until a test starts it, and the limit of 4K keeps it from
    // finishing while a started one is observed. The unique suffix keeps the output files of
    // different tests and runs apart. aria2 takes option values as strings, hence "true" in
    // quotes.
    const DownloaderMsg msg =
        run(MissionType::addTorrent,
            Json{{"method", "aria2.addUri"},
                 {"params",
                  {Json::array({testdata::httpFileUrl(files, "large.bin").toStdString()}),
                   {{"pause", "true"},
                    {"max-download-limit", "4K"},
                    {"out", ("large-" + testdata::uniqueSuffix()).toStdString()}}}}},
            Json::array());
    // Empty if the daemon did not accept the download, which callers can check.
    return QString::fromStdString(jsonOf(msg).value("result", ""));
  }

 private slots:
  void initTestCase() {
    fx = DaemonFixture::load("aria2");
    files = DaemonFixture::load("httpfiles");
    for (const DaemonFixture* f : {&fx, &files}) {
      if (!f->ok()) {
        // Where the fixture is required its absence is a failure; elsewhere the whole class is
        // skipped, because a skip in initTestCase applies to all its tests.
        if (f->mustFail) QFAIL(qPrintable(f->error));
        QSKIP(qPrintable(f->error));
      }
    }
    QVERIFY(tmp.isValid());
  }

  void init() {
    client = std::make_unique<Aria2>();
    const DownloaderMsg msg = awaitMsg(
        [&](auto done) { client->relogin(GlobalConfig{}, serverOf(fx, fx.secret), done); });
    // If the login fails here, Qt Test does not run the test function itself.
    QVERIFY2(!msg.failed(), describe(msg));
    QCOMPARE(msg.ok, QString("login success"));
  }

  void cleanup() { client.reset(); }

  void wrongSecret() {
    // A client of its own, so the one logged in by init() is left as it is.
    Aria2 other;
    const DownloaderMsg msg = awaitMsg([&](auto done) {
      other.relogin(GlobalConfig{}, serverOf(fx, "wrong-" + fx.secret), done);
    });
    QCOMPARE(msg.err, QString("Unauthorized"));
    QCOMPARE(msg.statusCode, 400);
  }

  void fetches() {
    const QString gid = addPausedDownload();
    QVERIFY(!gid.isEmpty());
    // The "result" holds the daemon's global options, so its "dir" can be compared with the
    // fixture's; the secret must not be among them.
    const Json options = jsonOf(awaitMsg([&](auto done) { client->getNasData(done); }))["result"];
    QCOMPARE(QString::fromStdString(options.value("dir", "")), fx.downloadDir);
    QVERIFY(!options.contains("rpc-secret"));
    const Json stat = jsonOf(awaitMsg([&](auto done) { client->getNasSpeedData(done); }))["result"];
    // aria2 sends counts as strings. They are stored in the client before the list is asked for,
    // as they are the lengths to ask for in the stopped and waiting parts. The paused download
    // counts as waiting, hence at least 1.
    client->numWaiting = QString::fromStdString(stat.value("numWaiting", "0")).toLongLong();
    client->numStopped = QString::fromStdString(stat.value("numStopped", "0")).toLongLong();
    QVERIFY(client->numWaiting >= 1);

    const DownloaderMsg list = awaitMsg([&](auto done) { client->getTorrentList(done); });
    QVERIFY2(!list.failed(), describe(list));
    const Json parts = jsonOf(list)["result"];
    QCOMPARE(parts.size(), 3u);
    // The three parts are stopped, waiting and active, in that order. Each reply within a
    // multicall is wrapped in an array of one, hence the [0] behind the part.
    const Json waiting = parts[1][0];
    QVERIFY(std::any_of(waiting.begin(), waiting.end(),
                        [&](const Json& t) { return t["gid"] == gid.toStdString(); }));

    const DownloaderMsg detail =
        awaitMsg([&](auto done) { client->getTorrentDetail(gid.toStdString(), done); });
    // Five replies in one: the first is the task's status and the last its options, each wrapped
    // in an array of one.
    const Json five = jsonOf(detail)["result"];
    QCOMPARE(five.size(), 5u);
    QCOMPARE(five[0][0]["status"], "paused");
    QVERIFY(five[1][0].is_array());
    QVERIFY(five[4][0].contains("max-download-limit"));
    run(MissionType::taskRemove, Json::object(), Json::array({gid.toStdString()}));
  }

  // An idle aria2 answers the list in the very same bytes: given the print of the body a list
  // was made from, the client knows that body again without reading it, and removing a download
  // makes a new body, read as ever.
  void theSameListBodyIsKnownByItsPrint() {
    const QString gid = addPausedDownload();
    QVERIFY(!gid.isEmpty());
    const Json stat = jsonOf(awaitMsg([&](auto done) { client->getNasSpeedData(done); }))["result"];
    client->numWaiting = QString::fromStdString(stat.value("numWaiting", "0")).toLongLong();
    client->numStopped = QString::fromStdString(stat.value("numStopped", "0")).toLongLong();
    const auto list = [&] { return awaitMsg([&](auto done) { client->getTorrentList(done); }); };

    // No print has been given to the client yet, so this body is read in full and yields the print
    // used below.
    const DownloaderMsg first = list();
    QVERIFY2(first.document() && first.bodyPrint && !first.repeated, describe(first));
    // From here on a body with this print is reported as repeated and comes without a document.
    // This works because the download is paused, so nothing in the list moves between the two
    // requests.
    client->sentListBody = first.bodyPrint;
    const DownloaderMsg again = list();
    QVERIFY2(!again.failed(), describe(again));
    QVERIFY(again.repeated);
    QVERIFY(!again.document());
    QCOMPARE(again.bodyPrint, first.bodyPrint);

    run(MissionType::taskRemove, Json::object(), Json::array({gid.toStdString()}));
    // The client still holds the old print, so this shows that a body with another print is read
    // in full.
    const DownloaderMsg changed = list();
    QVERIFY2(changed.document() && !changed.repeated, describe(changed));
    QVERIFY(changed.bodyPrint != first.bodyPrint);
  }

  // The list asks for the members its conversion reads and no others: its tasks convert as
  // from the whole status objects, and a started torrent's piece bitfield is left out.
  void theListLeavesOutOnlyWhatIsNotRead() {
    testdata::TorrentOptions options;
    options.fileSizes = {64 * 1024, 32 * 1024};
    options.comment = "two files";
    // The content already exists for the daemon, so the torrent can reach the seeding state
    // without any peer.
    const testdata::TestTorrent t = testdata::makeSeedingTorrent(fx, tmp.path(), "keys", options);
    QVERIFY(t.ok());
    const DownloaderMsg added =
        run(MissionType::addTorrent,
            Json{{"method", "aria2.addTorrent"},
                 {"params", {t.torrentData.toBase64().toStdString(), Json::array()}}},
            Json::array());
    const std::string torrent = jsonOf(added).value("result", "");
    const std::string download = addPausedDownload().toStdString();
    QVERIFY2(!torrent.empty() && !download.empty(), describe(added));
    // aria2 checks the pieces before it reports "seeder", as the string "true". Waiting for that
    // leaves the task in a steady state, so the two lists fetched below can be compared.
    QTRY_COMPARE_WITH_TIMEOUT(
        call("aria2.tellStatus", Json::array({torrent, {"seeder"}})).value("seeder", ""), "true",
        20000);

    const Json stat = jsonOf(awaitMsg([&](auto done) { client->getNasSpeedData(done); }))["result"];
    client->numWaiting = QString::fromStdString(stat.value("numWaiting", "0")).toLongLong();
    client->numStopped = QString::fromStdString(stat.value("numStopped", "0")).toLongLong();
    const Json secret = client->secretParam();
    // The same three calls as the client's list, but without a choice of members, so that whole
    // status objects come back. The secret goes into the parameters of each inner call, as
    // system.multicall takes none of its own.
    const Json whole = Json::array({
        {{"methodName", "aria2.tellStopped"},
         {"params", Json::array({secret, 0, client->numStopped})}},
        {{"methodName", "aria2.tellWaiting"},
         {"params", Json::array({secret, 0, client->numWaiting})}},
        {{"methodName", "aria2.tellActive"}, {"params", Json::array({secret})}},
    });
    const DownloaderMsg asked = awaitMsg([&](auto done) { client->getTorrentList(done); });
    const DownloaderMsg all = awaitMsg([&](auto done) {
      Login::dioAria2(*client, Json{{"params", Json::array({whole})}}, "system.multicall", done);
    });
    QVERIFY2(asked.document() && all.document(), describe(asked));

    // Each of the two tasks, as each reply has it and as it converts.
    const auto statusOf = [](const DownloaderMsg& msg, const std::string& gid) {
      // The reply gets a name because the loops run over references into it; a temporary would be
      // gone before the first step.
      const Json reply = jsonOf(msg);
      for (const Json& part : reply["result"]) {
        for (const Json& status : part[0]) {
          if (status.value("gid", "") == gid) return status;
        }
      }
      return Json();
    };
    const auto taskOf = [](const DownloaderMsg& msg, const std::string& gid) {
      QString error;
      const auto update = TorrentList::convertTorrentList(
          msg.document()->root(), {NasType::aria2, "ar"}, {}, TmpModel{}, &error);
      if (!update) qWarning() << error;
      for (const TaskPtr& task : update ? update->tasks : QList<TaskPtr>()) {
        // Returned as a copy, so that tasks are compared by value and outlive the update they came
        // from.
        if (task->gid.toStdString() == gid) return std::optional<TaskModel>(*task);
      }
      return std::optional<TaskModel>();
    };
    // The whole reply must contain the bitfield first; otherwise its absence from the client's
    // list would prove nothing.
    QVERIFY(statusOf(all, torrent).contains("bitfield"));
    QVERIFY(!statusOf(asked, torrent).contains("bitfield"));
    for (const std::string& gid : {torrent, download}) {
      const std::optional<TaskModel> fromAsked = taskOf(asked, gid);
      // Two empty optionals are equal, so the task must first be found at all.
      QVERIFY2(fromAsked && fromAsked == taskOf(all, gid), gid.c_str());
    }
    QCOMPARE(taskOf(asked, torrent)->msgModel.comment, QString("two files"));
    QVERIFY(taskOf(asked, download)->title.startsWith("large-"));
    run(MissionType::taskRemove, Json::object(), Json::array({torrent}));
    run(MissionType::taskRemove, Json::object(), Json::array({download}));
  }

  void addFromMetainfo() {
    testdata::TestTorrent t = testdata::makeSeedingTorrent(fx, tmp.path(), "seed");
    QVERIFY(t.ok());
    // aria2 takes the metainfo as Base64. The empty array fills the place of the web seed
    // addresses, because the options come third by position.
    const DownloaderMsg msg =
        run(MissionType::addTorrent,
            Json{{"method", "aria2.addTorrent"},
                 {"params",
                  {t.torrentData.toBase64().toStdString(), Json::array(), {{"pause", "true"}}}}},
            Json::array());
    QVERIFY2(!msg.failed(), describe(msg));
    const QString gid = QString::fromStdString(jsonOf(msg)["result"]);
    const Json s =
        call("aria2.tellStatus", Json::array({gid.toStdString(), {"infoHash", "status"}}));
    // The hash is worked out by the daemon, so a match shows that the metainfo arrived whole.
    QCOMPARE(QString::fromStdString(s["infoHash"]), t.infoHash);
    QCOMPARE(s["status"], "paused");
    run(MissionType::taskRemove, Json::object(), Json::array({gid.toStdString()}));
  }

  void pauseStartAndRemove() {
    const QString gid = addPausedDownload();
    const Json ids = Json::array({gid.toStdString()});
    QCOMPARE(status(gid), QString("paused"));
    QVERIFY(!run(MissionType::pauseAndStart, Json{{"pause", false}}, ids).failed());
    // The daemon may answer before the task has changed state, so the status is polled.
    QTRY_COMPARE(status(gid), QString("active"));
    QVERIFY(!run(MissionType::pauseAndStart, Json{{"pause", true}}, ids).failed());
    QTRY_COMPARE(status(gid), QString("paused"));

    QVERIFY(!run(MissionType::taskRemove, Json::object(), ids).failed());
    // A removed task may still be listed with its result or be dropped already; both are accepted.
    QTRY_VERIFY(status(gid) == "removed" || status(gid) == "gone");
  }

  // A finished download is no longer active: only "isPurge" removes its result.
  void purgeFinishedDownload() {
    const DownloaderMsg added =
        run(MissionType::addTorrent,
            Json{{"method", "aria2.addUri"},
                 {"params",
                  {Json::array({testdata::httpFileUrl(files, "small.bin").toStdString()}),
                   {{"out", ("small-" + testdata::uniqueSuffix()).toStdString()}}}}},
            Json::array());
    const QString gid = QString::fromStdString(jsonOf(added).value("result", ""));
    QVERIFY2(!gid.isEmpty(), describe(added));
    const Json ids = Json::array({gid.toStdString()});
    // The removal below must meet a finished task, so the test waits up to 20 seconds for it.
    QTRY_COMPARE_WITH_TIMEOUT(status(gid), QString("complete"), 20000);
    const DownloaderMsg notActive = run(MissionType::taskRemove, Json::object(), ids);
    QVERIFY(notActive.failed());
    // Errors of a batch arrive as a bracketed list, even for a single id.
    QCOMPARE(notActive.err->startsWith("["), true);
    QVERIFY(!run(MissionType::taskRemove, Json{{"isPurge", true}}, ids).failed());
    QCOMPARE(status(gid), QString("gone"));
  }

  void partialAndTotalBatchFailures() {
    const QString gid = addPausedDownload();
    // One real gid and one that is well formed but unknown. A batch that works in part counts as
    // done: err stays empty, and ok carries the note followed by the list of what failed.
    const DownloaderMsg partial = run(MissionType::pauseAndStart, Json{{"pause", false}},
                                      Json::array({gid.toStdString(), "ffffffffffffffff"}));
    QCOMPARE(partial.err, std::nullopt);
    QVERIFY2(
        partial.ok && partial.ok->startsWith(QString::fromUtf8(Login::kPartialFailureNote) + "["),
        describe(partial));
    QVERIFY(partial.ok->contains("ffffffffffffffff"));
    QTRY_COMPARE(status(gid), QString("active"));

    // With no id accepted the same kind of list goes into err instead, here with two errors joined
    // by ", ", and ok stays empty.
    const DownloaderMsg all = run(MissionType::pauseAndStart, Json{{"pause", true}},
                                  Json::array({"eeeeeeeeeeeeeeee", "dddddddddddddddd"}));
    QVERIFY(all.failed());
    QVERIFY2(all.err->startsWith("[") && all.err->contains(", ") && all.err->endsWith("]"),
             qPrintable(*all.err));
    QCOMPARE(all.ok, std::nullopt);
    run(MissionType::taskRemove, Json::object(), Json::array({gid.toStdString()}));
  }

  void optionsLocationAndName() {
    const QString gid = addPausedDownload();
    const Json ids = Json::array({gid.toStdString()});
    // Asks the daemon itself, so the checks do not rest on what the client believes it has set.
    auto option = [&](const char* key) {
      return QString::fromStdString(
          call("aria2.getOption", Json::array({gid.toStdString()})).value(key, ""));
    };
    QVERIFY(!run(MissionType::torrentSet, Json{{"option", {{"max-download-limit", "30K"}}}}, ids)
                 .failed());
    // aria2 reports the limit in bytes: 30K is 30 * 1024 = 30720.
    QCOMPARE(option("max-download-limit"), QString("30720"));
    const QString dir = tmp.filePath("elsewhere");
    QVERIFY(!run(MissionType::changeLocation, Json{{"option", {{"dir", dir.toStdString()}}}}, ids)
                 .failed());
    QCOMPARE(option("dir"), dir);
    QVERIFY(
        !run(MissionType::taskRename, Json{{"option", {{"out", "renamed.bin"}}}}, ids).failed());
    QCOMPARE(option("out"), QString("renamed.bin"));
    // aria2 allows at most 16 connections per server, so 30 is refused and the refusal must reach
    // the caller.
    const DownloaderMsg bad =
        run(MissionType::torrentSet, Json{{"option", {{"max-connection-per-server", "30"}}}}, ids);
    QVERIFY(bad.failed());
    run(MissionType::taskRemove, Json::object(), ids);
  }

  void globalLimits() {
    QVERIFY(
        !run(MissionType::setGlobalSpeedLimit,
             Json{{"params",
                   {{"max-overall-download-limit", "1M"}, {"max-overall-upload-limit", "512K"}}}},
             Json::array())
             .failed());
    const Json options = jsonOf(awaitMsg([&](auto done) { client->getNasData(done); }))["result"];
    // 1M is 1024 * 1024 = 1048576 and 512K is 512 * 1024 = 524288.
    QCOMPARE(options["max-overall-download-limit"], "1048576");
    QCOMPARE(options["max-overall-upload-limit"], "524288");
    // Zero means no limit. Global options belong to the shared daemon, so they are set back for
    // the tests and runs that follow.
    run(MissionType::setGlobalSpeedLimit,
        Json{{"params", {{"max-overall-download-limit", "0"}, {"max-overall-upload-limit", "0"}}}},
        Json::array());
  }

  void refusedOperationIsNotSent() {
    const DownloaderMsg msg =
        run(MissionType::torrentReannounce, Json::object(), Json::array({"abc"}));
    // "Box" is the title given in serverOf. There is no status code because no HTTP answer was
    // involved.
    QCOMPARE(msg.err, QString("Box can't do this action: torrentReannounce."));
    QCOMPARE(msg.statusCode, std::nullopt);
  }
};

QTEST_GUILESS_MAIN(TestAria2Client)
#include "tst_aria2_client.moc"
