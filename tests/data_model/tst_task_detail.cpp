// Detail replies of one task, recorded from the three daemons and hand-made, into the detail
// screen's copy of the task and its speed series.
#include "data/task_detail_funcs.h"
#include "data_model/task_detail.h"
#include "detail_replies.h"

#include <QTest>
#include <cmath>

namespace {

// Wraps a document in the message the flush functions take. A default DownloaderMsg, without data,
// serves as the case of no reply at all.
DownloaderMsg answer(const ReplyDocumentPtr& doc) {
  DownloaderMsg m;
  m.data = doc;
  return m;
}

// The task is taken by value because its nasUUID is overwritten to match the server's. Filling the
// series at second 1000 gives points that end at 999, so a test can tell by the last time whether
// a point was added.
TaskDetailState stateFor(NasType kind, TaskModel task = {}) {
  TaskDetailState s;
  s.nas.uuid = QStringLiteral("n1");
  s.nas.type = kind;
  task.nasUUID = s.nas.uuid;
  s.task = std::move(task);
  s.fillSeries(QDateTime::fromSecsSinceEpoch(1000));
  return s;
}

// The tracker host "t.example" and the peer address "old" are markers: a test that still finds
// them knows the reply left those lists alone. The hash "noHash" makes the task a plain download;
// other hashes make it a torrent.
TaskModel aria2Task(const QString& hash, TorrentStatus status) {
  TaskModel t;
  t.uuid = QStringLiteral("gid1");
  t.gid = QStringLiteral("gid1");
  t.hash = hash;
  t.status = status;
  TrackerModel announce;
  announce.announce = QStringLiteral("http://t.example/announce");
  announce.host = QStringLiteral("t.example");
  t.trackers = {announce};
  PeerModel peer;
  peer.address = QStringLiteral("old");
  t.peers = {peer};
  return t;
}

// Keeps the order and also the empty hosts, so a position here is the same position in the tracker
// list.
QStringList hostsOf(const QList<TrackerModel>& trackers) {
  QStringList out;
  for (const TrackerModel& t : trackers) out << t.host;
  return out;
}

// Well after the filled series, which ends at second 999, so a point added with this time is easy
// to recognise.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(5000);

}  // namespace

// Test data columns carry values in a QVariant, which needs the type declared. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TorrentStatus)
Q_DECLARE_METATYPE(Priority)

class TestTaskDetail : public QObject {
  Q_OBJECT

 private slots:
  // Transmission 4 answers "group": "" and tracker hosts without their scheme.
  void transmissionRecorded_data() {
    QTest::addColumn<QString>("version");
    QTest::newRow("3.00") << "3.00";
    QTest::newRow("4.1.0-beta2") << "4.1.0-beta2";
  }
  void transmissionRecorded() {
    QFETCH(QString, version);
    const QString prefix = QStringLiteral("transmission-") + version;
    // The expected nasUUID below comes from this current task, which trDetail receives next to the
    // reply.
    TaskModel current;
    current.nasUUID = QStringLiteral("n1");
    const auto doc = fixture(qPrintable(prefix + "-torrent-get-detail.json"));
    // trDetail returns a new task or an error, unlike qbDetail and aria2Detail, which change the
    // task handed to them.
    const TaskDetail::TrDetail d = TaskDetail::trDetail(doc->root(), current);
    QVERIFY(!d.error);
    QVERIFY(d.task);
    const TaskModel& t = *d.task;
    QCOMPARE(t.title, QStringLiteral("three files"));
    QCOMPARE(t.nasUUID, QStringLiteral("n1"));
    // The id stays a number: commands and later requests send it as a JSON number.
    QVERIFY(taskIdJson(t.uuid) == Json(1));
    QCOMPARE(t.gid, QStringLiteral("nogid"));
    QCOMPARE(t.status, TorrentStatus::stalledUP);
    QVERIFY(t.isFuZhong);
    QCOMPARE(t.tags, QStringList{QStringLiteral("fixture")});
    // Transmission 3 answers "group": 0 for every torrent, 4 "group": "" for one in none.
    QCOMPARE(t.category, QString());
    QCOMPARE(t.files.size(), 3);
    QCOMPARE(t.files[2].name, QStringLiteral("three files/sub/b.bin"));
    QCOMPARE(t.files[2].priority, Priority::normal);
    QCOMPARE(t.files[1].progress, 1.0);
    // One expected list serves both versions, so the scheme has to be put in front where the reply
    // leaves it out.
    QCOMPARE(hostsOf(t.trackers), (QStringList{QStringLiteral("http://127.0.0.1:9"),
                                               QStringLiteral("udp://127.0.0.1:6969")}));
    QVERIFY(t.peers.isEmpty());
    QVERIFY(t.limitModel);
    QCOMPARE(t.limitModel->upSpeed, 50);
    QVERIFY(t.limitModel->uploadLimited);
    // The limit value and its switch are separate: 100 is kept although downloadLimited is false.
    QCOMPARE(t.limitModel->dlSpeed, 100);
    QVERIFY(!t.limitModel->downloadLimited);
    QCOMPARE(t.limitModel->ratio, 2);
    QCOMPARE(t.limitModel->time, 30);
    QCOMPARE(t.limitModel->connections, 50);
    QCOMPARE(t.limitModel->seedRatioMode, 0);
    QCOMPARE(t.sizeModel.used, -1);
    QCOMPARE(t.msgModel.comment, QStringLiteral("fixture three files"));

    // An unknown id is a successful answer with no torrent in it, so neither error nor task is
    // set, and that combination is what gone() reports.
    const auto gone = fixture(qPrintable(prefix + "-torrent-get-detail-unknown-id.json"));
    const TaskDetail::TrDetail none = TaskDetail::trDetail(gone->root(), current);
    QVERIFY(!none.error);
    QVERIFY(!none.task);
    QVERIFY(none.gone());
  }

  void transmissionFields_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<TorrentStatus>("status");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("reseeded");
    QTest::newRow("seeding") << QByteArray(R"(,"status":6,"errorString":"")")
                             << TorrentStatus::stalledUP << 0.1 << QString() << false;
    // A non-empty errorString wins over the status number: status 4 alone would not give the error
    // state.
    QTest::newRow("error string") << QByteArray(R"(,"status":4,"errorString":"gone")")
                                  << TorrentStatus::error << 0.1 << QString() << false;
    // While checking, the progress shown is not percentDone: the reply says 1 and 0.5 is expected.
    QTest::newRow("checking") << QByteArray(R"(,"status":2,"percentDone":1)")
                              << TorrentStatus::checkingDL << 0.5 << QString() << false;
    // A group sent as a number becomes its text, so 5 gives "5", while 0 counts as no group in
    // transmissionRecorded.
    QTest::newRow("group number") << QByteArray(R"(,"group":5)") << TorrentStatus::downloading
                                  << 0.1 << QStringLiteral("5") << false;
    QTest::newRow("group text") << QByteArray(R"(,"group":"films")") << TorrentStatus::downloading
                                << 0.1 << QStringLiteral("films") << false;
    // Complete with nothing ever downloaded is what sets the flag; the other rows leave it false.
    QTest::newRow("re-seeded") << QByteArray(R"(,"downloadedEver":0,"percentDone":1)")
                               << TorrentStatus::downloading << 1.0 << QString() << true;
    QTest::newRow("ratio 1.5") << QByteArray(R"(,"seedRatioLimit":1.5)")
                               << TorrentStatus::downloading << 0.1 << QString() << false;
  }
  void transmissionFields() {
    QFETCH(QByteArray, extra);
    QFETCH(TorrentStatus, status);
    QFETCH(double, progress);
    QFETCH(QString, category);
    QFETCH(bool, reseeded);
    // A later member of the same name counts, so `extra` overrides the defaults.
    const auto doc = replyOf(trDetailReply(trTorrent(7, extra.constData())));
    const TaskDetail::TrDetail d = TaskDetail::trDetail(doc->root(), TaskModel());
    QVERIFY(d.task);
    QCOMPARE(d.task->status, status);
    QCOMPARE(d.task->sizeModel.progress, progress);
    QCOMPARE(d.task->category, category);
    QCOMPARE(d.task->isFuZhong, reseeded);
    // Only this row looks at the ratio, chosen by its name, so renaming the row would drop the
    // check without a failure. The fraction has to survive, not be cut to 1.
    if (QTest::currentDataTag() == QLatin1String("ratio 1.5"))
      QCOMPARE(d.task->limitModel->ratio, std::optional<double>(1.5));
  }

  void transmissionFailures() {
    // The text in "result" is handed on unchanged as the error.
    const auto failed = replyOf(R"({"arguments":{},"result":"no such method"})");
    QCOMPARE(TaskDetail::trDetail(failed->root(), TaskModel()).error,
             QStringLiteral("no such method"));
    // No reason given: an empty text, which the screen words in the user's language.
    QCOMPARE(TaskDetail::trDetail(std::nullopt, TaskModel()).error, QString(""));
    // The error is optional: holding an empty text still means failure, while being unset means
    // success.
    const auto noResult = replyOf(R"({"arguments":{"torrents":[]}})");
    QCOMPARE(TaskDetail::trDetail(noResult->root(), TaskModel()).error, QString(""));
    // The list of torrents is empty here too, but without a result the answer proves nothing about
    // the task, so it must not count as gone.
    QVERIFY(!TaskDetail::trDetail(noResult->root(), TaskModel()).gone());

    // Neither a failure nor an empty answer adds a speed point.
    TaskDetailState s = stateFor(NasType::tr);
    const QList<ChartData> before = s.upSpeeds;
    // All three answers go to the same state, so the one comparison of the series at the end
    // covers each of them.
    QCOMPARE(Funcs::flushDetail(s, answer(failed), kNow).error, QStringLiteral("no such method"));
    QVERIFY(!Funcs::flushDetail(
                 s, answer(fixture("transmission-3.00-torrent-get-detail-unknown-id.json")), kNow)
                 .applied);
    QVERIFY(!Funcs::flushDetail(s, DownloaderMsg(), kNow).applied);
    QCOMPARE(s.upSpeeds, before);
  }

  // What each kind of server answers for a task it no longer has, recorded from both daemon
  // generations (a Transmission id, a qBittorrent hash, an aria2 download removed with its
  // result), and answers that only look alike.
  void answersWithoutTheTask_data() {
    // The kind travels as an int and is cast back to NasType in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("gid");
    QTest::addColumn<bool>("gone");
    // A row names a recorded file or gives the reply text itself; the test uses the text only when
    // the file name is empty. The gid matters to the aria2 rows, whose recorded answers concern
    // one particular download.
    const auto row = [](const char* name, NasType kind, const char* recorded,
                        const QByteArray& reply, const char* gid, bool gone) {
      QTest::newRow(name) << int(kind) << QString::fromLatin1(recorded) << reply
                          << QString::fromLatin1(gid) << gone;
    };
    row("transmission 3.00", NasType::tr, "transmission-3.00-torrent-get-detail-unknown-id.json",
        {}, "", true);
    row("transmission 4.1", NasType::tr,
        "transmission-4.1.0-beta2-torrent-get-detail-unknown-id.json", {}, "", true);
    row("qbittorrent 4.5", NasType::qb, "qbittorrent-4.5.2-torrents-info-unknown-hash.json", {}, "",
        true);
    row("qbittorrent 5.1", NasType::qb, "qbittorrent-5.1.0-torrents-info-unknown-hash.json", {}, "",
        true);
    // The gid has to be the one the recording was made with. The row for another gid pairs the
    // 1.37 recording with the gid of the 1.36 one and expects the task not to be gone.
    row("aria2 1.36", NasType::aria2, "aria2-1.36.0-detail-unknown-gid.json", {},
        "3717e409c0c6415b", true);
    row("aria2 1.37", NasType::aria2, "aria2-1.37.0-detail-unknown-gid.json", {},
        "5e8544b6607eb1c4", true);
    // The same answers for another gid; a secret that no longer matches fails every call.
    row("aria2 another gid", NasType::aria2, "aria2-1.37.0-detail-unknown-gid.json", {},
        "3717e409c0c6415b", false);
    row("aria2 unauthorized", NasType::aria2, "",
        aria2Detail(R"({"code":1,"message":"Unauthorized"})",
                    R"({"code":1,"message":"Unauthorized"})"),
        "3717e409c0c6415b", false);
    // The counter-check: a reply that does contain the task is applied and not taken as gone.
    row("transmission with the task", NasType::tr, "", trDetailReply(trTorrent(7)), "", false);
  }
  void answersWithoutTheTask() {
    QFETCH(int, kind);
    QFETCH(QString, recorded);
    QFETCH(QByteArray, reply);
    QFETCH(QString, gid);
    QFETCH(bool, gone);
    TaskModel task = aria2Task(QStringLiteral("h"), TorrentStatus::paused);
    task.title = QStringLiteral("as listed");
    // Replaces the gid that aria2Task sets, and must come before stateFor, which stores its own
    // copy of the task.
    task.gid = gid;
    TaskDetailState s = stateFor(NasType(kind), task);
    const QList<ChartData> series = s.upSpeeds;
    const ReplyDocumentPtr doc =
        recorded.isEmpty() ? replyOf(reply) : fixture(qPrintable(recorded));
    const Funcs::DetailOutcome out = Funcs::flushDetail(s, answer(doc), kNow);
    QCOMPARE(out.gone, gone);
    // A missing task is reported through gone and not as an error. The unauthorized aria2 answer
    // sets neither and still counts as applied.
    QVERIFY(!out.error);
    QCOMPARE(out.applied, !gone);
    // The remaining checks hold only when the task is gone, since an applied answer adds a speed
    // point and may rewrite the task.
    if (!gone) return;
    // Nothing changes, and no speed point is added.
    QCOMPARE(s.task.title, QStringLiteral("as listed"));
    QCOMPARE(s.task.status, TorrentStatus::paused);
    QCOMPARE(s.task.peers.size(), 1);
    QCOMPARE(s.upSpeeds, series);
  }

  // Negative peer rates become 0, as for qBittorrent and aria2.
  void transmissionPeerRates() {
    // The rates are passed as text so that a row can hold any JSON number, including the smallest
    // 64-bit one.
    const auto peer = [](const char* toClient, const char* toPeer) {
      return QByteArray(R"({"address":"a","clientName":"c","flagStr":"D",)"
                        R"("isDownloadingFrom":true,"isUTP":false,"isUploadingTo":false,)"
                        R"("port":1,"progress":0.5,"rateToClient":)") +
             toClient + R"(,"rateToPeer":)" + toPeer + "}";
    };
    // Each peer has one negative rate and one valid one, on opposite sides: -5 becomes 0 beside a
    // kept 7, and the smallest 64-bit number becomes 0 beside a kept 3. That smallest number has
    // no positive counterpart, so dropping the sign would not do.
    const QByteArray extra =
        R"(,"peers":[)" + peer("-5", "7") + "," + peer("3", "-9223372036854775808") + "]";
    const auto doc = replyOf(trDetailReply(trTorrent(7, extra.constData())));
    const TaskDetail::TrDetail d = TaskDetail::trDetail(doc->root(), TaskModel());
    QVERIFY(d.task);
    QCOMPARE(d.task->peers.size(), 2);
    QCOMPARE(d.task->peers[0].rateToClient, 0);
    QCOMPARE(d.task->peers[0].rateToPeer, 7);
    QCOMPARE(d.task->peers[1].rateToClient, 3);
    QCOMPARE(d.task->peers[1].rateToPeer, 0);
  }

  void qbittorrentRecorded() {
    TaskModel current;
    current.uuid = QStringLiteral("1a488221f63b024bbdab32845feb42a94b80a6de");
    current.hash = QStringLiteral("1a488221f63b024bbdab32845feb42a94b80a6de");
    // This text and the creation date 77 below are marks: the detail reply must leave both as they
    // were.
    current.msgModel.err = QStringLiteral("kept");
    TaskDetailState s = stateFor(NasType::qb, current);
    s.task.dateModel.create = 77;
    QVERIFY(Funcs::flushDetail(s, answer(fixture("qbittorrent-4.5.2-torrents-info.json")), kNow)
                .applied);
    const TaskModel& t = s.task;
    QCOMPARE(t.title, QStringLiteral("three files"));
    QCOMPARE(t.status, TorrentStatus::stalledUP);
    QCOMPARE(t.tags, (QStringList{QStringLiteral("three"), QStringLiteral("fixture")}));
    QCOMPARE(t.msgModel.err, QStringLiteral("kept"));
    QCOMPARE(t.dateModel.create, 77);
    QCOMPARE(t.dateModel.add, 1797389991);
    QCOMPARE(t.sizeModel.used, -1);
    QVERIFY(t.limitModel);
    // In qBittorrent -2 means that the global share limit applies; it is kept as sent and not
    // turned into 0 or an unset value.
    QCOMPARE(t.limitModel->ratio, -2);
    QCOMPARE(t.limitModel->time, -2);
    QCOMPARE(t.limitModel->upSpeed, 0);
    // Unset and 0 differ here: the upload speed limit is 0, while the connection limit has no
    // value at all.
    QVERIFY(!t.limitModel->connections);
    QVERIFY(t.magentUri && t.magentUri->startsWith(QStringLiteral("magnet:")));

    // The list comes back to the caller as an optional. flushTrackers and flushFiles also accept a
    // const state, as otherKindsGetEmptyLists shows, so storing the result is left to the caller.
    const auto trackers =
        Funcs::flushTrackers(s, answer(fixture("qbittorrent-4.5.2-torrents-trackers.json")));
    QVERIFY(trackers);
    QCOMPARE(trackers->size(), 5);
    // The first three entries have no host; the first of them is the DHT row, whose announce is a
    // label and not an address. They stay in the list, which keeps the real trackers at positions
    // 3 and 4.
    QCOMPARE(hostsOf(*trackers),
             (QStringList{QString(), QString(), QString(), QStringLiteral("udp://127.0.0.1:6969"),
                          QStringLiteral("http://127.0.0.1:9")}));
    QCOMPARE(trackers->at(0).announce, QStringLiteral("** [DHT] **"));
    QCOMPARE(trackers->at(0).tier, -1);
    QCOMPARE(trackers->at(4).id, 4);
    // The refused tracker does not work (status 4); the other is still being contacted (3).
    QVERIFY(!trackers->at(4).lastAnnounceSucceeded);
    QCOMPARE(trackers->at(4).announceState, 4);
    QCOMPARE(trackers->at(3).announceState, 3);
    QCOMPARE(trackers->at(4).lastAnnounceResult, QStringLiteral("Connection refused"));

    const auto files =
        Funcs::flushFiles(s, answer(fixture("qbittorrent-4.5.2-torrents-files.json")));
    QVERIFY(files);
    QCOMPARE(files->size(), 3);
    QCOMPARE(files->at(1).name, QStringLiteral("three files/c.txt"));
    QCOMPARE(files->at(1).id, 1);
    QCOMPARE(files->at(1).size, 100);
    QCOMPARE(files->at(1).priority, Priority::normal);

    const auto peers = Funcs::flushPeers(s, answer(fixture("qbittorrent-4.5.2-torrentPeers.json")));
    // A set optional with an empty list means the server answered that there are no peers; an
    // unset one would mean the answer could not be read.
    QVERIFY(peers);
    QVERIFY(peers->isEmpty());
  }

  void qbittorrentFields() {
    TaskModel t;
    // Each call works on a fresh copy of t, so the cases cannot affect one another.
    const auto tagged = [&](const char* extra) {
      TaskModel copy = t;
      TaskDetail::qbDetail(replyOf("[" + qbTorrent("Q", extra) + "]")->root(), copy);
      return copy;
    };
    // Splitting an empty text would give one empty tag, so this case needs its own handling. The
    // space after the comma in "x, y" must go as well.
    QVERIFY(tagged(R"(,"tags":"")").tags.isEmpty());
    QCOMPARE(tagged(R"(,"tags":"x, y")").tags,
             (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    QCOMPARE(tagged(R"(,"state":"forcedUP")").status, TorrentStatus::forcedUP);
    QCOMPARE(tagged(R"(,"state":"notAState")").status, TorrentStatus::unknown);

    // A missing key leaves its field as it was; the limit record is made anew.
    t.title = QStringLiteral("before");
    // The 9 is there to be lost: a limit record updated in place would still hold it after the
    // reply.
    t.limitModel = LimitModel();
    t.limitModel->connections = 9;
    TaskDetail::qbDetail(replyOf(R"([{"dlspeed":5}])")->root(), t);
    QCOMPARE(t.title, QStringLiteral("before"));
    QCOMPARE(t.speedModel.dl, 5);
    QVERIFY(t.limitModel && !t.limitModel->connections && !t.limitModel->ratio);

    // The task gone from the server: nothing changes and no speed point is added.
    TaskDetailState s = stateFor(NasType::qb, t);
    // qBittorrent answers an unknown hash with an empty list, so the state must not be touched.
    // The last point still has the time from stateFor, 999.
    QVERIFY(!Funcs::flushDetail(s, answer(replyOf("[]")), kNow).applied);
    QCOMPARE(s.upSpeeds.last().time, QDateTime::fromSecsSinceEpoch(999));
  }

  // qBittorrent's levels: 0 not downloaded, 1 normal, 6 high, 7 maximal (shown as high); it
  // has none below normal, and libtorrent's levels in between count as normal.
  void qbittorrentFilePriorities() {
    // The last two rows lie outside the range 0 to 7: both 8 and -1 count as not downloaded,
    // whereas 4 and 5 inside it count as normal.
    const auto doc = replyOf(R"([{"name":"a","priority":0},{"name":"b","priority":1},)"
                             R"({"name":"c","priority":4},{"name":"d","priority":6},)"
                             R"({"name":"e","priority":7},{"name":"f","priority":5},)"
                             R"({"name":"g","priority":8},{"name":"h","priority":-1}])");
    QList<Priority> got;
    for (const FileStatModel& f : TaskDetail::qbFiles(doc->root())) got << f.priority;
    QCOMPARE(got, (QList<Priority>{Priority::unSelected, Priority::normal, Priority::normal,
                                   Priority::high, Priority::high, Priority::normal,
                                   Priority::unSelected, Priority::unSelected}));
  }

  void qbittorrentTrackersAndPeers() {
    const QList<TrackerModel> t = TaskDetail::qbTrackers(replyOf(kQbTrackerRows)->root());
    // Hosts carry scheme and port, and the entry without an address keeps its place with an empty
    // host.
    QCOMPARE(hostsOf(t), (QStringList{QStringLiteral("http://t.example:6969"),
                                      QStringLiteral("https://s.example:443"),
                                      QStringLiteral("udp://u.example:1337"), QString(),
                                      QStringLiteral("http://x.example:80")}));
    QList<qint64> tiers;
    QList<bool> succeeded;
    for (const TrackerModel& r : t) {
      tiers << r.tier;
      succeeded << r.lastAnnounceSucceeded;
    }
    // Tier -1 does not depend on a missing host: the second entry has a host and the tier -1 all
    // the same.
    QCOMPARE(tiers, (QList<qint64>{0, -1, 2, -1, 1}));
    // Only status 2 is a working tracker: 3 is updating, 4 not working.
    QCOMPARE(succeeded, (QList<bool>{true, false, false, false, false}));
    // The four counts all differ, so two fields filled from each other's keys would show up here.
    QCOMPARE(t[0].seederCount, 2);
    QCOMPARE(t[0].leecherCount, 3);
    QCOMPARE(t[0].downloadCount, 4);
    QCOMPARE(t[0].lastAnnouncePeerCount, 1);

    const QList<PeerModel> p = TaskDetail::qbPeers(replyOf(kQbPeers)->root());
    QCOMPARE(p.size(), 2);
    // The two peers have opposite directions and only the first uses uTP, so flags that were
    // swapped or always set would be noticed. The second has no client name, which gives an empty
    // text.
    QVERIFY(p[0].isUTP);
    QVERIFY(p[0].isDownloadingFrom);
    QVERIFY(!p[0].isUploadingTo);
    QCOMPARE(p[0].clientName, QStringLiteral("qB"));
    QCOMPARE(p[0].progress, 0.5);
    QVERIFY(!p[1].isUTP);
    QVERIFY(p[1].isUploadingTo);
    QCOMPARE(p[1].clientName, QString());
  }

  void aria2RecordedTorrent() {
    TaskDetailState s =
        stateFor(NasType::aria2, aria2Task(QStringLiteral("1a48"), TorrentStatus::uploading));
    QVERIFY(
        Funcs::flushDetail(s, answer(fixture("aria2-1.36.0-detail-torrent.json")), kNow).applied);
    const TaskModel& t = s.task;
    QCOMPARE(t.title, QStringLiteral("three files"));
    // A seeder is uploading whatever aria2 calls its status ("active").
    QCOMPARE(t.status, TorrentStatus::uploading);
    QCOMPARE(t.files.size(), 3);
    QCOMPARE(t.files[0].id, 0);
    // Only the end is compared because aria2 gives whole paths on the daemon's machine, while the
    // other two daemons give names relative to the torrent.
    QVERIFY(t.files[2].name.endsWith(QStringLiteral("three files/sub/b.bin")));
    QCOMPARE(t.files[2].priority, Priority::normal);
    QCOMPARE(t.files[1].progress, 1.0);
    QCOMPARE(t.sizeModel.progress, 1.0);
    // Not downloading: peers and trackers stay as the list gave them.
    QCOMPARE(hostsOf(t.trackers), QStringList{QStringLiteral("t.example")});
    QCOMPARE(t.peers.size(), 1);
    QVERIFY(t.limitModel);
    QCOMPARE(t.limitModel->dlSpeed, 0);
    // Adding a point drops the oldest one, so the length stays fixed however many replies arrive.
    QCOMPARE(s.upSpeeds.size(), TaskDetailState::seriesLength);
    QCOMPARE(s.upSpeeds.last().time, kNow);
  }

  void aria2RecordedHttp() {
    TaskModel task = aria2Task(QStringLiteral("noHash"), TorrentStatus::downloading);
    // Without the marker tracker, the single entry found below can only come from the servers in
    // the reply.
    task.trackers.clear();
    TaskDetailState s = stateFor(NasType::aria2, task);
    QVERIFY(Funcs::flushDetail(s, answer(fixture("aria2-1.36.0-detail-http.json")), kNow).applied);
    const TaskModel& t = s.task;
    QCOMPARE(t.title, QStringLiteral("large.bin"));
    QCOMPARE(t.status, TorrentStatus::downloading);
    QCOMPARE(t.trackers.size(), 1);
    QCOMPARE(t.trackers[0].host, QStringLiteral("127.0.0.1"));
    QVERIFY(t.trackers[0].announce.endsWith(QStringLiteral("/large.bin")));
    QCOMPARE(t.trackers[0].downloadCount, 1);
    QCOMPARE(t.trackers[0].id, 1);
    QVERIFY(t.trackers[0].lastAnnounceSucceeded);
    // The limit is in KiB per second; aria2Fields shows the conversion from bytes.
    QCOMPARE(t.limitModel->dlSpeed, 4);
    // An empty peers answer leaves the peers as they were.
    QCOMPARE(t.peers.size(), 1);
    QVERIFY(t.speedModel.dl > 0);
    // The point has to be taken after the reply is applied, otherwise the series would lag one
    // answer behind the task.
    QCOMPARE(s.downSpeeds.last().speed, t.speedModel.dl);
  }

  void aria2Fields() {
    // The numbers are the total length 1000, the completed length 250 and the download speed 50,
    // sent as text as aria2 does.
    const auto status = [](const char* extra) {
      return "[" + aria2Status("gid1", "1000", "250", "50", extra) + "]";
    };
    TaskModel t = aria2Task(QStringLiteral("noHash"), TorrentStatus::paused);
    // The unqualified aria2Detail builds the reply text, and the one in TaskDetail reads it. Its
    // parts are, in order, the status, files, peers, servers and options answers; shorter calls
    // leave the last ones at their defaults.
    TaskDetail::aria2Detail(
        replyOf(aria2Detail(status(""), "[[]]", "[[]]", "[[]]",
                            R"([{"max-download-limit":"102400","max-upload-limit":"1000"}])"))
            ->root(),
        t);
    // 250 of 1000 bytes is 0.25, which leaves 750, and at 50 bytes a second those take 15 seconds.
    QCOMPARE(t.sizeModel.progress, 0.25);
    QCOMPARE(t.sizeModel.amountLeft, 750);
    QCOMPARE(t.dateModel.eta, 15);
    QCOMPARE(t.status, TorrentStatus::downloading);
    QCOMPARE(t.title, QStringLiteral("file.bin"));
    // aria2 states limits in bytes: 102400 / 1024 is 100, and 1000 / 1024 is cut to 0 as a whole
    // number.
    QCOMPARE(t.limitModel->dlSpeed, 100);
    QCOMPARE(t.limitModel->upSpeed, 0);

    // Starting from unknown shows that the status is really set: the seeder flag wins over
    // "waiting".
    TaskModel seeder = aria2Task(QStringLiteral("h"), TorrentStatus::unknown);
    TaskDetail::aria2Detail(
        replyOf(aria2Detail(status(R"(,"seeder":"true","status":"waiting")")))->root(), seeder);
    QCOMPARE(seeder.status, TorrentStatus::uploading);

    // A magnet before its metadata: a total of 0 gives a finite progress.
    TaskModel magnet = aria2Task(QStringLiteral("h"), TorrentStatus::downloading);
    TaskDetail::aria2Detail(
        replyOf(aria2Detail("[" + aria2Status("gid1", "0", "0", "0") + "]",
                            R"([[{"index":"1","path":"","length":"0","completedLength":"0"}]])"))
            ->root(),
        magnet);
    // Dividing 0 by 0 would give a value that is not a number. The task must show exactly 0, while
    // for the file only a finite value is asked for.
    QCOMPARE(magnet.sizeModel.progress, 0.0);
    QCOMPARE(magnet.files.size(), 1);
    QVERIFY(std::isfinite(magnet.files[0].progress));
    QCOMPARE(magnet.files[0].id, 0);
  }

  // aria2 numbers files from 1; an index that is no file number gives -1, the smallest 64-bit
  // number included (it has none below it).
  void aria2FileIndexes_data() {
    // The column holds the whole member with its comma, so the last row can leave the key out
    // altogether.
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<qint64>("id");
    QTest::newRow("first") << QByteArray(R"("index":"1",)") << qint64(0);
    QTest::newRow("largest") << QByteArray(R"("index":"9223372036854775807",)")
                             << qint64(9223372036854775806);
    QTest::newRow("zero") << QByteArray(R"("index":"0",)") << qint64(-1);
    // Subtracting 1 from this number would overflow, which is undefined for signed integers, so
    // the range has to be checked before the subtraction.
    QTest::newRow("smallest") << QByteArray(R"("index":"-9223372036854775808",)") << qint64(-1);
    QTest::newRow("not a number") << QByteArray(R"("index":"x",)") << qint64(-1);
    QTest::newRow("missing") << QByteArray() << qint64(-1);
  }
  void aria2FileIndexes() {
    QFETCH(QByteArray, index);
    TaskModel t = aria2Task(QStringLiteral("h"), TorrentStatus::paused);
    // The status part is an empty list, so the files answer alone decides the result.
    TaskDetail::aria2Detail(
        replyOf(aria2Detail("[]", "[[{" + index + R"("path":"/p/x","length":"10"}]])"))->root(), t);
    QCOMPARE(t.files.size(), 1);
    QTEST(t.files[0].id, "id");
  }

  void aria2PeersAndServers() {
    // A running download without info hash: peers and its server rows.
    TaskModel http = aria2Task(QStringLiteral("noHash"), TorrentStatus::downloading);
    // With no status in the reply the task keeps the state from aria2Task, and that state decides
    // whether the peers and servers are read.
    TaskDetail::aria2Detail(
        replyOf(aria2Detail("[]", "[[]]", QByteArray("[[") + kAria2Peer + "]]", kAria2HttpServers))
            ->root(),
        http);
    QCOMPARE(http.peers.size(), 1);
    QCOMPARE(http.peers[0].progress, 0.5);
    QCOMPARE(http.peers[0].port, 6881);
    QCOMPARE(http.peers[0].clientName, QStringLiteral("-AR1360-Abc"));
    QVERIFY(http.peers[0].isDownloadingFrom);
    QCOMPARE(hostsOf(http.trackers), QStringList{QStringLiteral("files.example")});

    // A running torrent: its files have no servers, and its trackers stay.
    TaskModel torrent = aria2Task(QStringLiteral("ih"), TorrentStatus::downloading);
    TaskDetail::aria2Detail(replyOf(aria2Detail("[]", "[[]]", QByteArray("[[") + kAria2Peer + "]]",
                                                kAria2TorrentServers))
                                ->root(),
                            torrent);
    QCOMPARE(hostsOf(torrent.trackers), QStringList{QStringLiteral("t.example")});
    QCOMPARE(torrent.peers.size(), 1);

    // Not running: peers and servers answers are not read.
    TaskModel paused = aria2Task(QStringLiteral("noHash"), TorrentStatus::paused);
    // The same reply as in the first case and the same hash; only the paused status differs, so it
    // alone keeps the old lists.
    TaskDetail::aria2Detail(
        replyOf(aria2Detail("[]", "[[]]", QByteArray("[[") + kAria2Peer + "]]", kAria2HttpServers))
            ->root(),
        paused);
    QCOMPARE(paused.peers[0].address, QStringLiteral("old"));
    QCOMPARE(hostsOf(paused.trackers), QStringList{QStringLiteral("t.example")});

    // An empty bitfield gives no progress; one without a 0 digit gives 1.
    TaskModel bits = aria2Task(QStringLiteral("ih"), TorrentStatus::downloading);
    TaskDetail::aria2Detail(
        replyOf(aria2Detail("[]", "[[]]",
                            R"([[{"ip":"a","bitfield":""},{"ip":"b","bitfield":"ffff"}]])"))
            ->root(),
        bits);
    // An empty bitfield has no 0 digit either, so it must be told apart before the rule that no 0
    // means complete.
    QCOMPARE(bits.peers[0].progress, 0.0);
    QCOMPARE(bits.peers[1].progress, 1.0);
  }

  void aria2Malformed() {
    // Not five entries: nothing changes, but a speed point is still added.
    TaskDetailState s =
        stateFor(NasType::aria2, aria2Task(QStringLiteral("h"), TorrentStatus::paused));
    // A recognisable speed: the point added below has to carry this 3, as the malformed reply
    // brings no speed of its own.
    s.task.speedModel.up = 3;
    const TaskModel before = s.task;
    // Three entries in place of five still count as applied, unlike the empty qBittorrent list,
    // which means that the task is gone.
    QVERIFY(Funcs::flushDetail(s, answer(replyOf(R"({"result":[[],[],[]]})")), kNow).applied);
    QCOMPARE(s.task.title, before.title);
    QCOMPARE(s.upSpeeds.last(), (ChartData{kNow, 3}));
    // An error object in place of the status answer is skipped; the files still apply.
    TaskModel t = aria2Task(QStringLiteral("h"), TorrentStatus::paused);
    // This calls the reader directly and not flushDetail, so only the skipping of single parts is
    // tested and not the outcome for a missing task.
    TaskDetail::aria2Detail(
        replyOf(
            aria2Detail(R"({"code":1,"message":"GID not found"})",
                        R"([[{"index":"3","path":"/p/x","length":"10","completedLength":"5"}]])"))
            ->root(),
        t);
    QCOMPARE(t.status, TorrentStatus::paused);
    QCOMPARE(t.files.size(), 1);
    // Index 3 counts from 1 and becomes id 2; 5 of 10 bytes give the progress 0.5.
    QCOMPARE(t.files[0].id, 2);
    QCOMPARE(t.files[0].progress, 0.5);
  }

  void speedSeries() {
    TaskDetailState s = stateFor(NasType::qb);
    // The series starts full, with 60 points one second apart from 940 to 999, the last one second
    // before the given time.
    QCOMPARE(s.upSpeeds.size(), 60);
    QCOMPARE(s.upSpeeds.first().time, QDateTime::fromSecsSinceEpoch(940));
    QCOMPARE(s.upSpeeds.last().time, QDateTime::fromSecsSinceEpoch(999));
    // One point more than the series holds: the first 60 push out the whole filled part, and the
    // last pushes out point 1. What remains are points 2 to 61, so the first upload speed is 2 and
    // the last download speed is 2 * 61 = 122.
    for (int i = 1; i <= 61; ++i) {
      s.task.speedModel.up = i;
      s.task.speedModel.dl = 2 * i;
      s.addSpeedPoint(QDateTime::fromSecsSinceEpoch(2000 + i));
    }
    QCOMPARE(s.upSpeeds.size(), 60);
    QCOMPARE(s.downSpeeds.size(), 60);
    QCOMPARE(s.upSpeeds.first().speed, 2);
    QCOMPARE(s.downSpeeds.last().speed, 122);
    // The filled points all lie before second 1000, so this fails if even one of them is left.
    for (const ChartData& p : s.upSpeeds) QVERIFY(p.time > QDateTime::fromSecsSinceEpoch(2000));
  }

  void otherKindsGetEmptyLists() {
    const TaskDetailState s = stateFor(NasType::tr);
    // A valid qBittorrent answer is used on purpose: the empty list must come from the
    // Transmission kind and not from an unreadable reply.
    const DownloaderMsg m = answer(fixture("qbittorrent-4.5.2-torrents-files.json"));
    QCOMPARE(Funcs::flushFiles(s, m), std::optional<QList<FileStatModel>>(QList<FileStatModel>()));
    // An unreadable qBittorrent answer keeps the lists (none).
    const TaskDetailState qb = stateFor(NasType::qb);
    // An unset result tells the caller to keep its list, whereas the set but empty one above
    // stands for a list without entries.
    QVERIFY(!Funcs::flushTrackers(qb, answer(replyOf(R"({"not":"a list"})"))));
  }
};

QTEST_GUILESS_MAIN(TestTaskDetail)
#include "tst_task_detail.moc"
