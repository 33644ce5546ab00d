// The states the real daemons of this generation put tasks in, as the program's workers list
// them: each lands in the bucket of the status table (tests/support/daemon_statuses.h) and its
// card offers what the table says. The offered start or pause, sent as the card sends it, is
// taken by the daemon and leads to another state of the table; where the card offers neither,
// aria2 refuses both.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "daemon_statuses.h"
#include "data/taskctl.h"
#include "data/taskctl_task_control.h"
#include "data/taskctl_worker.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "scripted_http_server.h"
#include "view/task/task_grid_rules.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

namespace {

struct Placed {
  QString server;  // "tr", "qb" or "ar"
  QString name;
  QString hash;  // Transmission and qBittorrent
  QString gid;   // aria2
  QString dataPath;
  bool operator==(const Placed&) const = default;
};

bool waitFor(const std::function<bool()>& condition, int ms = 60000) {
  return QTest::qWaitFor(condition, ms);
}

NasType kindOf(const QString& server) {
  return server == "tr" ? NasType::tr : server == "qb" ? NasType::qb : NasType::aria2;
}

}  // namespace

class TestStatusesDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  DaemonFixture web;
  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  std::unique_ptr<TaskCtlProvider> ctl;
  /// A tracker that refuses every announce with a failure reason.
  ScriptedHttpServer refusingTracker;
  /// What the test placed, and the settings it changes: the daemons are shared with the tests
  /// that run after it, which find them as they were.
  QList<Placed> placed;
  QJsonObject qbQueueing;
  QString ariaConcurrent;

  /// The state the daemon reports for the task now, in the table's form.
  QString daemonState(const Placed& p) {
    if (p.server == "tr") {
      const QJsonObject t = d.trTorrent(p.hash, {"status", "error"});
      return QString::number(t.value("status").toInt()) + u'/' +
             QString::number(t.value("error").toInt());
    }
    if (p.server == "qb") return d.qbState(p.hash);
    const QJsonObject s = d.ariaStatus(p.gid);
    return s.value("status").toString() +
           (s.value("seeder").toString() == "true" ? QStringLiteral(" seeder") : QString());
  }
  TaskPtr listed(const Placed& p) const {
    for (const TaskPtr& t : ctl->tasksByNas.value(p.server)) {
      if (p.gid.isEmpty() ? t->hash == p.hash : t->gid == p.gid) return t;
    }
    return nullptr;
  }
  std::optional<FilterStatus> bucketOf(const TaskPtr& t) const {
    const std::pair<FilterStatus, const QList<TaskPtr>*> buckets[] = {
        {FilterStatus::paused, &ctl->pausedTasks},
        {FilterStatus::queued, &ctl->queuedTasks},
        {FilterStatus::checking, &ctl->checkingTasks},
        {FilterStatus::downloading, &ctl->downloadingTasks},
        {FilterStatus::seeding, &ctl->seedingTasks}};
    for (const auto& [bucket, list] : buckets) {
      if (list->contains(t)) return bucket;
    }
    return std::nullopt;
  }
  QString offerOf(const Placed& p, const TaskPtr& t) const {
    return TaskGrid::startOrPauseName(TaskGrid::startOrPause(kindOf(p.server), t->status));
  }

  /// Waits until the daemon reports `state` for the task and the program lists it as the
  /// table says; empty when it does, else what was seen last.
  QString reaches(const Placed& p, const QString& state) {
    const std::optional<DaemonStatus> want = daemonStatus(kindOf(p.server), state);
    if (!want) return QStringLiteral("the table has no state ") + state;
    QString seen;
    const bool ok = waitFor([&] {
      const QString now = daemonState(p);
      const TaskPtr t = listed(p);
      seen = now + (t ? QStringLiteral(", listed as ") + torrentStatusNames.name(t->status)
                      : QStringLiteral(", not listed"));
      // Transmission's error text comes with the list: a listing from before the error lacks it.
      const bool errorListed =
          t && (p.server != "tr" || t->msgModel.err.isEmpty() == state.endsWith("/0"));
      return now == state && errorListed && bucketOf(t) == want->bucket &&
             offerOf(p, t) == want->offer;
    });
    return ok ? QString()
              : p.name + QStringLiteral(": expected ") + state + QStringLiteral(", saw ") + seen;
  }

  /// Sends what the card offers, as the card does, and waits for the daemon's success.
  QString sendOffer(const Placed& p) {
    const TaskPtr t = listed(p);
    if (!t) return p.name + QStringLiteral(" is not listed");
    const TaskGrid::StartOrPause offer = TaskGrid::startOrPause(kindOf(p.server), t->status);
    if (offer == TaskGrid::StartOrPause::none) return p.name + QStringLiteral(": nothing offered");
    snacks.shown.clear();
    const Json args = TaskGrid::pauseArguments(offer);
    TaskControl::torrentSimpleActionWithType(*ctl, p.server, MissionType::pauseAndStart, {t->uuid},
                                             args, args, args);
    const QString success = p.server.toUpper() + QStringLiteral(": SUCCESS");
    if (!waitFor([&] { return !snacks.shown.isEmpty(); }, 20000))
      return p.name + QStringLiteral(": no answer");
    const auto& shown = snacks.shown.first();
    if (shown.message != success || !shown.options.green)
      return p.name + QStringLiteral(": ") + shown.message + u' ' + shown.options.detail;
    return {};
  }

  /// aria2's answers to a pause and to a resume of the download: both refusals.
  void aria2RefusesBoth(const Placed& p) {
    for (const char* method : {"aria2.pause", "aria2.unpause"}) {
      const QJsonValue answer = d.ariaCall(method, {p.gid});
      QVERIFY2(answer.isObject() && answer.toObject().contains("code"),
               qPrintable(p.name + u' ' + method));
    }
  }

  Placed placeTorrent(const DaemonFixture& fx, const QString& server, const QString& name,
                      bool withData, const QStringList& trackers = {closedTracker()}) {
    TorrentOptions options;
    options.trackers = trackers;
    const QString base = name + u'-' + uniqueSuffix();
    const TestTorrent t = withData ? makeSeedingTorrent(fx, tmp.path(), base, options)
                                   : makeDownloadingTorrent(tmp.path(), base, options);
    Placed p{server, t.name, t.infoHash, {}, t.dataPath};
    if (!t.ok()) {
      qWarning("%s", qPrintable(t.error));
      return p;
    }
    if (server == "tr") d.trAddTorrent(t);
    if (server == "qb") d.qbAddTorrent(t);
    if (server == "ar") p.gid = d.ariaAddTorrent(t, fx.downloadDir);
    placed.append(p);
    return p;
  }
  Placed placeDownload(const QString& file, const QJsonObject& options = {}) {
    const QString name = file + u'-' + uniqueSuffix();
    QJsonObject o = options;
    o.insert("out", name);
    placed.append(
        Placed{QStringLiteral("ar"),
               name,
               {},
               d.ariaCall("aria2.addUri", {QJsonArray{httpFileUrl(web, file)}, o}).toString(),
               {}});
    return placed.last();
  }
  Placed placeMagnet(bool forced) {
    const MagnetLink m = randomMagnet(forced ? "forced-magnet" : "magnet");
    d.qbPost("/api/v2/torrents/add", "urls=" + QUrl::toPercentEncoding(m.uri));
    const Placed p{QStringLiteral("qb"), m.name, m.infoHash, {}, {}};
    placed.append(p);
    if (forced) {
      waitFor([&] { return !d.qbState(p.hash).isEmpty(); }, 10000);
      d.qbPost("/api/v2/torrents/setForceStart", "value=true&hashes=" + p.hash.toUtf8());
    }
    return p;
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    web = DaemonFixture::load("httpfiles");
    QVERIFY2(web.ok(), qPrintable(web.error));
    QVERIFY(tmp.isValid());
    refusingTracker.setHandler([](const ScriptedRequest&) {
      return ScriptedResponse::text(200, "d14:failure reason11:not allowede");
    });
    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->snackPresenter = &snacks;
    ctl->globalConfig.refresh.duration = 1;
    ctl->nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                    serverFor(ar, "ar", NasType::aria2)};
    Worker::callWorker(*ctl);
    QVERIFY(waitFor([&] {
      return std::all_of(ctl->nasList.begin(), ctl->nasList.end(),
                         [](const NasModel& n) { return n.tmp->loggedIn; });
    }));
    const QJsonObject qbPrefs =
        QJsonDocument::fromJson(d.qbPost("/api/v2/app/preferences", {}).body).object();
    for (const char* key :
         {"queueing_enabled", "max_active_downloads", "max_active_uploads", "max_active_torrents"})
      qbQueueing.insert(key, qbPrefs.value(key));
    ariaConcurrent =
        d.ariaCall("aria2.getGlobalOption").toObject().value("max-concurrent-downloads").toString();
    QVERIFY(!ariaConcurrent.isEmpty());
  }

  // Removes what the test function placed, with its data, and puts back the queue settings: a
  // download left running would hold one of the daemon's slots.
  void cleanup() {
    d.qbPost("/api/v2/app/setPreferences",
             "json=" + QUrl::toPercentEncoding(QJsonDocument(qbQueueing).toJson()));
    d.ariaCall("aria2.changeGlobalOption",
               {QJsonObject{{"max-concurrent-downloads", ariaConcurrent}}});
    for (const Placed& p : std::as_const(placed)) {
      if (p.server == "tr")
        d.trCall("torrent-remove", {{"ids", QJsonArray{p.hash}}, {"delete-local-data", true}});
      if (p.server == "qb")
        d.qbPost("/api/v2/torrents/delete", "deleteFiles=true&hashes=" + p.hash.toUtf8());
      if (p.server == "ar" && !p.gid.isEmpty()) {
        d.ariaCall("aria2.forceRemove", {p.gid});
        waitFor([&] { return d.ariaState(p.gid) != "active"; }, 10000);
        d.ariaCall("aria2.removeDownloadResult", {p.gid});
      }
    }
    placed.clear();
  }

  void cleanupTestCase() {
    if (ctl) Worker::stopAllWorkers(*ctl);
  }

  // A tracker's error leaves the task running: it pauses, and the error text stays with it. A
  // local error (the data gone) stops the task and offers to start it.
  void transmission() {
    const QString failing = refusingTracker.url("/announce");
    const Placed seed = placeTorrent(d.tr, "tr", "st-seed", true);
    const Placed down = placeTorrent(d.tr, "tr", "st-down", false);
    const Placed refusedSeed = placeTorrent(d.tr, "tr", "st-refused-seed", true, {failing});
    const Placed refusedDown = placeTorrent(d.tr, "tr", "st-refused-down", false, {failing});
    const Placed lost = placeTorrent(d.tr, "tr", "st-lost", true);

    QCOMPARE(reaches(seed, "6/0"), QString());
    QCOMPARE(reaches(lost, "6/0"), QString());
    QCOMPARE(reaches(down, "4/0"), QString());
    QCOMPARE(reaches(refusedSeed, "6/2"), QString());
    QCOMPARE(reaches(refusedDown, "4/2"), QString());
    QCOMPARE(listed(refusedDown)->msgModel.err, QStringLiteral("not allowed"));

    QVERIFY(QFile::remove(lost.dataPath));
    d.trCall("torrent-verify", {{"ids", QJsonArray{lost.hash}}});
    QCOMPARE(reaches(lost, "0/3"), QString());

    for (const Placed& p : {seed, down, refusedSeed, refusedDown}) {
      QCOMPARE(sendOffer(p), QString());
      QCOMPARE(reaches(p, p == refusedSeed || p == refusedDown ? "0/2" : "0/0"), QString());
      QCOMPARE(sendOffer(p), QString());
    }
    QCOMPARE(reaches(seed, "6/0"), QString());
    QCOMPARE(reaches(refusedDown, "4/2"), QString());
    // Transmission 3.00 keeps the task stopped; 4.1 downloads the data again.
    QCOMPARE(sendOffer(lost), QString());
  }

  void qbittorrent() {
    const Placed seed = placeTorrent(d.qb, "qb", "sq-seed", true);
    const Placed down = placeTorrent(d.qb, "qb", "sq-down", false);
    const Placed forcedSeed = placeTorrent(d.qb, "qb", "sq-forced-seed", true);
    const Placed forcedDown = placeTorrent(d.qb, "qb", "sq-forced-down", false);
    const Placed magnet = placeMagnet(false);
    const Placed forcedMagnet = placeMagnet(true);
    QVERIFY(waitFor([&] { return !d.qbState(forcedDown.hash).isEmpty(); }, 10000));
    d.qbPost("/api/v2/torrents/setForceStart",
             "value=true&hashes=" + (forcedSeed.hash + u'|' + forcedDown.hash).toUtf8());

    QCOMPARE(reaches(seed, "stalledUP"), QString());
    QCOMPARE(reaches(down, "stalledDL"), QString());
    QCOMPARE(reaches(forcedSeed, "forcedUP"), QString());
    QCOMPARE(reaches(forcedDown, "forcedDL"), QString());
    QCOMPARE(reaches(magnet, "metaDL"), QString());
    QCOMPARE(reaches(forcedMagnet, "forcedMetaDL"), QString());

    // With no slot free, the tasks that are not forced wait in the queue.
    const auto queueing = [&](bool on) {
      const QJsonObject prefs{{"queueing_enabled", on},
                              {"max_active_downloads", 0},
                              {"max_active_uploads", 0},
                              {"max_active_torrents", 0}};
      d.qbPost("/api/v2/app/setPreferences",
               "json=" + QUrl::toPercentEncoding(QJsonDocument(prefs).toJson()));
    };
    queueing(true);
    const QString queued = reaches(seed, "queuedUP") + reaches(down, "queuedDL");
    queueing(false);
    QCOMPARE(queued, QString());

    for (const Placed& p : {seed, down, forcedSeed, forcedDown, magnet, forcedMagnet}) {
      QVERIFY(waitFor([&] { return !daemonState(p).startsWith(QLatin1String("queued")); }));
      QCOMPARE(reaches(p, daemonState(p)), QString());
      QCOMPARE(sendOffer(p), QString());
      QVERIFY(waitFor([&] { return qbStoppedState(daemonState(p)); }));
      QCOMPARE(reaches(p, daemonState(p)), QString());
      QCOMPARE(sendOffer(p), QString());
      QVERIFY(waitFor([&] { return !qbStoppedState(daemonState(p)); }));
    }
  }

  // aria2 pauses what runs or waits and resumes what is paused; a download that ended, however
  // it ended, offers neither, and aria2 takes neither.
  void aria2() {
    const Placed done = placeDownload("small.bin");
    const Placed failed = placeDownload("no-such-file.bin");
    const Placed running = placeDownload("large.bin", {{"max-download-limit", "4K"}});
    const Placed paused = placeDownload("medium.bin", {{"pause", "true"}});
    const Placed removed = placeDownload("large.bin", {{"max-download-limit", "4K"}});
    const Placed seeder = placeTorrent(d.ar, "ar", "sa-seed", true);

    QCOMPARE(reaches(done, "complete"), QString());
    QCOMPARE(reaches(failed, "error"), QString());
    QCOMPARE(reaches(running, "active"), QString());
    QCOMPARE(reaches(paused, "paused"), QString());
    QCOMPARE(reaches(seeder, "active seeder"), QString());
    d.ariaCall("aria2.remove", {removed.gid});
    QCOMPARE(reaches(removed, "removed"), QString());

    // One download at a time: a new one waits.
    d.ariaCall("aria2.changeGlobalOption", {QJsonObject{{"max-concurrent-downloads", "1"}}});
    const Placed waiting = placeDownload("medium.bin");
    const QString waits = reaches(waiting, "waiting");
    const QString pauseWaiting = sendOffer(waiting);
    d.ariaCall("aria2.changeGlobalOption", {QJsonObject{{"max-concurrent-downloads", "5"}}});
    QCOMPARE(waits, QString());
    QCOMPARE(pauseWaiting, QString());
    QCOMPARE(reaches(waiting, "paused"), QString());

    for (const Placed& p : {done, failed, removed}) aria2RefusesBoth(p);

    QCOMPARE(sendOffer(running), QString());
    QCOMPARE(reaches(running, "paused"), QString());
    QCOMPARE(sendOffer(running), QString());
    QCOMPARE(reaches(running, "active"), QString());
    QCOMPARE(sendOffer(seeder), QString());
    QCOMPARE(reaches(seeder, "paused seeder"), QString());
    QCOMPARE(sendOffer(seeder), QString());
    QCOMPARE(reaches(seeder, "active seeder"), QString());
    QCOMPARE(sendOffer(paused), QString());
    QVERIFY(waitFor([&] { return daemonState(paused) != "paused"; }));
  }
};

QTEST_GUILESS_MAIN(TestStatusesDaemons)
#include "tst_statuses_daemons.moc"
