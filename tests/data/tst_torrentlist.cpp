// Task-list replies of the three kinds of server, recorded from the daemons and hand-made, into
// the per-server lists and runtime records.
#include "data/taskctl.h"
#include "data/taskctl_torrentlist.h"
#include "data_model/getfilesfromtorrent.h"
#include "data_model/getqbtrackersfromnas.h"
#include "data_model/task_detail.h"
#include "detail_replies.h"
#include "list_replies.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <limits>

namespace {

struct Setup {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  NasModel nas;

  explicit Setup(NasType type) {
    nas.uuid = QStringLiteral("n1");
    nas.title = QStringLiteral("Box");
    nas.type = type;
    ctl.nasList.append(nas);
  }
  bool update(const ReplyDocumentPtr& doc) { return TorrentList::updateTorrentList(ctl, doc, nas); }
  const QList<TaskPtr>& list() { return ctl.tasksByNas[nas.uuid]; }
  QStringList titles() {
    QStringList out;
    for (const TaskPtr& t : list()) out << t->title;
    return out;
  }
  const TaskModel& task(const QString& title) {
    for (const TaskPtr& t : list()) {
      if (t->title == title) return *t;
    }
    qFatal("no task %s", qPrintable(title));
  }
};

}  // namespace

Q_DECLARE_METATYPE(TorrentStatus)

namespace {

QStringList hostsOf(const TaskModel& t) {
  QStringList out;
  for (const TrackerModel& tr : t.trackers) out << tr.host;
  return out;
}

}  // namespace

class TestTorrentList : public QObject {
  Q_OBJECT
 private slots:
  // qBittorrent 5 reports the stopped states under new names ("stoppedDL"), read as 4.x's.
  void qbFullThenIncrement_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("serverTags");
    QTest::addColumn<QStringList>("alphaTags");
    QTest::newRow("4.5.2") << "4.5.2" << QStringList{" new", "hd"} << QStringList{"new", "hd"};
    QTest::newRow("5.1.0") << "5.1.0" << QStringList{"hd", "new"} << QStringList{"hd", "new"};
  }
  void qbFullThenIncrement() {
    QFETCH(QString, version);
    QFETCH(QStringList, serverTags);
    QFETCH(QStringList, alphaTags);
    const QString prefix = QStringLiteral("qbittorrent-") + version;
    Setup s(NasType::qb);
    QVERIFY(s.update(fixture(qPrintable(prefix + "-maindata-rid0.json"))));
    QCOMPARE(s.titles(), (QStringList{"Missing.Gamma.iso", "Seed.Alpha.2023.mkv", "missing delta",
                                      "seed beta"}));
    const TmpModel& tmp = *s.ctl.nasList[0].tmp;
    QCOMPARE(tmp.categories.size(), 2);
    QCOMPARE(tmp.categories[0].name, QStringLiteral("linux"));
    QCOMPARE(tmp.tags, serverTags);
    QCOMPARE(tmp.trackerMap.size(), 3);
    const TaskModel& beta = s.task("seed beta");
    QCOMPARE(hostsOf(beta), (QStringList{"https://127.0.0.1:443", "udp://127.0.0.1:6969"}));
    QCOMPARE(hostsOf(s.task("Missing.Gamma.iso")), QStringList{"http://127.0.0.1:9"});
    QCOMPARE(beta.status, TorrentStatus::stalledUP);
    QVERIFY(beta.isFuZhong);
    QCOMPARE(beta.uuid, TaskId(beta.hash));
    QCOMPARE(s.task("Seed.Alpha.2023.mkv").tags, alphaTags);
    QCOMPARE(s.task("Seed.Alpha.2023.mkv").category, QStringLiteral("movies"));
    const TaskModel gammaBefore = s.task("Missing.Gamma.iso");
    const TaskPtr alpha = s.list()[1];
    const TaskPtr betaBefore = s.list()[3];

    // Gamma paused and given a second tracker, delta removed; beta's seeding time changed, which
    // no record holds, so beta keeps its record and its place.
    QVERIFY(s.update(fixture(qPrintable(prefix + "-maindata-increment.json"))));
    QCOMPARE(s.titles(), (QStringList{"Missing.Gamma.iso", "Seed.Alpha.2023.mkv", "seed beta"}));
    QCOMPARE(s.list()[1], alpha);  // untouched tasks stay the same objects
    QCOMPARE(s.list()[2], betaBefore);
    const TaskModel& gamma = s.task("Missing.Gamma.iso");
    QCOMPARE(gamma.status, TorrentStatus::pausedDL);
    QCOMPARE(hostsOf(gamma), (QStringList{"http://127.0.0.1:9", "http://127.0.0.1:10"}));
    QCOMPARE(gamma.sizeModel, gammaBefore.sizeModel);
    QCOMPARE(gamma.fileModel, gammaBefore.fileModel);
    QCOMPARE(gamma.dateModel, gammaBefore.dateModel);
    QCOMPARE(gamma.category, gammaBefore.category);
    QCOMPARE(gamma.isFuZhong, gammaBefore.isFuZhong);
    // 4.5 writes "%3a", 5.1 "%3A".
    QVERIFY(gamma.magentUri->contains("127.0.0.1%3a10", Qt::CaseInsensitive));
    // Tags and categories follow full updates only.
    QCOMPARE(tmp.tags, serverTags);
    QCOMPARE(tmp.categories.size(), 2);
  }

  void qbIncrementMerges() {
    Setup s(NasType::qb);
    QVERIFY(s.update(replyOf(kQbBase + QByteArray(R"("h1":)") + qbTorrent("one") + R"(,"h2":)" +
                             qbTorrent("two", R"(,"downloaded":0,"progress":1)") + "}}")));
    QCOMPARE(s.titles(), (QStringList{"one", "two"}));
    // The unparsable URL stays in the map but gives no tracker; http without port ends in :80.
    QCOMPARE(hostsOf(s.task("one")), QStringList{"http://t.example:80"});
    QCOMPARE(hostsOf(s.task("two")), (QStringList{"http://t.example:80", "udp://u.example:6969"}));
    QCOMPARE(s.task("one").tags, (QStringList{"a", "b"}));
    QVERIFY(s.task("two").isFuZhong);
    QCOMPARE(s.nas.tmp->trackerMap.size(), 3);

    // Changed dlspeed of one, then a new task; the udp tracker removed.
    QVERIFY(s.update(replyOf(
        QByteArray(
            R"({"trackers_removed":["udp://u.example:6969/a"],"tags":["y"],)"
            R"("categories":{"z":{"name":"z","savePath":""}},"torrents":{"h2":{"dlspeed":99,"downloaded":5},"h3":)") +
        qbTorrent("three", R"(,"tags":"")") + "}}")));
    QCOMPARE(s.titles(), (QStringList{"three", "two", "one"}));
    const TaskModel& two = s.task("two");
    QCOMPARE(two.speedModel.dl, qint64(99));
    QCOMPARE(two.speedModel.up, qint64(1));
    QVERIFY(two.isFuZhong);  // not recomputed
    QCOMPARE(hostsOf(two), QStringList{"http://t.example:80"});
    QVERIFY(s.task("three").tags.isEmpty());
    QCOMPARE(s.nas.tmp->tags, QStringList{"x"});
    QCOMPARE(s.nas.tmp->categories.size(), 1);

    QVERIFY(s.update(replyOf(R"({"torrents_removed":["h1","nope"],"trackers_removed":["gone"]})")));
    QCOMPARE(s.titles(), (QStringList{"three", "two"}));
  }

  void malformedReplyChangesNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray h9 = QByteArray(R"({"torrents":{"h9":)");
    QTest::newRow("qb new task without content_path in an increment")
        << int(NasType::qb)
        << h9 + qbTorrent("nine").replace(R"("content_path":"/d/x",)", "") + "}}";
    QTest::newRow("qb text where an integer belongs")
        << int(NasType::qb) << QByteArray(R"({"torrents":{"h1":{"dlspeed":"fast"}}})");
    QTest::newRow("qb tracker list of numbers")
        << int(NasType::qb) << QByteArray(R"({"trackers":{"u":[1]},"torrents":{}})");
    QTest::newRow("qb full update with a bad category")
        << int(NasType::qb)
        << QByteArray(R"({"full_update":true,"categories":{"c":{"name":"c"}}})");
    QTest::newRow("tr without torrents") << int(NasType::tr) << QByteArray(R"({"arguments":{}})");
    QTest::newRow("tr required field absent")
        << int(NasType::tr)
        << R"({"arguments":{"torrents":[)" + trTorrent(1).replace(R"("name":"T1",)", "") + "]}}";
    QTest::newRow("tr fileStats shorter than files")
        << int(NasType::tr)
        << R"({"arguments":{"torrents":[)" +
               trTorrent(
                   1, R"(,"files":[{"name":"f","length":1,"bytesCompleted":0}],"fileStats":[])") +
               "]}}";
    QTest::newRow("aria2 failed call in the multicall")
        << int(NasType::aria2) << QByteArray(R"({"result":[[[]],{"code":1,"message":"x"},[[]]]})");
    QTest::newRow("aria2 number where a text belongs")
        << int(NasType::aria2)
        << R"({"result":[[[)" +
               aria2Status("g", "1", "0", "0").replace(R"("dir":"/a")", R"("dir":5)") + "]]]}";
    QTest::newRow("aria2 no name and no files")
        << int(NasType::aria2)
        << R"({"result":[[[)" +
               aria2Status("g", "1", "0", "0")
                   .replace(R"(,"files":[{"path":"/a/sub/file.bin"}])", "") +
               "]]]}";
  }
  void malformedReplyChangesNothing() {
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    Setup s{NasType(kind)};
    const char* base = kind == int(NasType::qb)   ? nullptr
                       : kind == int(NasType::tr) ? "transmission-3.00-torrent-get-full.json"
                                                  : "aria2-1.36.0-multicall.json";
    QVERIFY(s.update(base ? fixture(base) : fixture("qbittorrent-4.5.2-maindata-rid0.json")));
    const QList<TaskPtr> before = s.list();
    const TmpModel tmpBefore = *s.nas.tmp;
    QSignalSpy changed(&s.ctl, &TaskCtlProvider::changed);
    QVERIFY(!s.update(replyOf(reply)));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.list(), before);
    QVERIFY(s.nas.tmp->trackerMap == tmpBefore.trackerMap);
    QCOMPARE(s.nas.tmp->tags, tmpBefore.tags);
    QCOMPARE(s.nas.tmp->categories, tmpBefore.categories);
  }

  void preparedOnTheWorkerSide_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("merged");
    QTest::newRow("qb") << int(NasType::qb) << "qbittorrent-4.5.2-maindata-rid0.json"
                        << "qbittorrent-4.5.2-maindata-increment.json";
    QTest::newRow("tr") << int(NasType::tr) << "transmission-3.00-torrent-get-full.json"
                        << "transmission-3.00-torrent-get-recently-active.json";
    // Tracker hosts composed from the announce URLs, shared by the worker's interner.
    QTest::newRow("tr 4.1") << int(NasType::tr) << "transmission-4.1.0-beta2-torrent-get-full.json"
                            << "transmission-4.1.0-beta2-torrent-get-recently-active.json";
    QTest::newRow("aria2") << int(NasType::aria2) << "aria2-1.36.0-multicall.json" << QString();
  }
  void preparedOnTheWorkerSide() {
    QFETCH(int, kind);
    QFETCH(QString, full);
    QFETCH(QString, merged);
    Setup direct{NasType(kind)}, ahead{NasType(kind)};
    const auto doc = fixture(qPrintable(full));
    TorrentList::PreparedList prepared;
    QThread* worker = QThread::create([&] {
      prepared = TorrentList::prepareTorrentList(doc, {NasType(kind), "n1"});
    });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    QVERIFY(prepared);
    QVERIFY(direct.update(doc));
    QVERIFY(TorrentList::updateTorrentList(ahead.ctl, doc, ahead.nas, prepared));
    QCOMPARE(ahead.titles(), direct.titles());
    for (qsizetype i = 0; i < direct.list().size(); ++i) {
      QVERIFY(ahead.list()[i]->toJson() == direct.list()[i]->toJson());
    }
    QCOMPARE(ahead.nas.tmp->tags, direct.nas.tmp->tags);
    QVERIFY(ahead.nas.tmp->trackerMap == direct.nas.tmp->trackerMap);
    if (!merged.isEmpty()) {
      // Increments merge into the interface's list and are never prepared.
      QVERIFY(!TorrentList::prepareTorrentList(fixture(qPrintable(merged)), {NasType(kind), "n1"}));
    }
    ahead.ctl.setEditMode();
    QVERIFY(!TorrentList::updateTorrentList(ahead.ctl, doc, ahead.nas, prepared));
    // The server's kind was edited while the list was on its way: the reply is read as the new
    // kind, which it is not, so none of the prepared tasks land.
    Setup edited{kind == int(NasType::tr) ? NasType::aria2 : NasType::tr};
    TorrentList::updateTorrentList(edited.ctl, doc, edited.nas, prepared);
    QVERIFY(edited.list().isEmpty());
  }

  // After a daemon restart Transmission's recently active torrents are the whole list: such a
  // reply is converted on the worker side too and merged on the interface, with the same result
  // as the interface's own merge.
  void manyRecentlyActivePreparedAndMerged() {
    QByteArray full = R"({"arguments":{"torrents":[)";
    for (int id = 1; id <= 1500; ++id) full += (id > 1 ? "," : "") + trTorrent(id);
    full += "]}}";
    QByteArray recent = R"({"arguments":{"torrents":[)";
    for (int id = 1400; id >= 201; --id) {
      recent += (id < 1400 ? "," : "") + trTorrent(id, id % 2 ? R"(,"labels":["odd"])" : "");
    }
    recent += R"(],"removed":[7,300,1499]}})";
    Setup direct{NasType::tr}, ahead{NasType::tr};
    QVERIFY(direct.update(replyOf(full)));
    QVERIFY(ahead.update(replyOf(full)));
    const auto doc = replyOf(recent);
    const auto prepared = TorrentList::prepareTorrentList(doc, {NasType::tr, "n1"});
    QVERIFY(prepared && prepared->removed);
    QVERIFY(direct.update(doc));
    QVERIFY(TorrentList::updateTorrentList(ahead.ctl, doc, ahead.nas, prepared));
    QCOMPARE(direct.list().size(), 1497);
    // The odd ones got a label and come first; the even ones read as before and stay.
    QCOMPARE(direct.titles().first(), QStringLiteral("T1399"));
    QCOMPARE(direct.titles().last(), QStringLiteral("T1500"));
    QCOMPARE(direct.titles()[600], QStringLiteral("T1"));
    QCOMPARE(ahead.titles(), direct.titles());
    for (qsizetype i = 0; i < direct.list().size(); ++i) {
      QVERIFY(ahead.list()[i]->toJson() == direct.list()[i]->toJson());
    }
    QCOMPARE(ahead.nas.tmp->tags, direct.nas.tmp->tags);
    QVERIFY(direct.nas.tmp->tags.contains("odd"));
  }

  void droppedWithoutDataOrInEditMode() {
    Setup s(NasType::tr);
    QList<std::pair<QString, bool>> reloads;
    s.ctl.reloadTaskListHook = [&](const QString& uuid, bool full) {
      reloads.append({uuid, full});
    };
    QVERIFY(!TorrentList::updateTorrentList(s.ctl, ReplyData{}, s.nas));
    QVERIFY(!s.ctl.tasksByNas.contains("n1"));
    s.ctl.setEditMode();
    QVERIFY(!s.update(fixture("transmission-3.00-torrent-get-full.json")));
    QVERIFY(!s.ctl.tasksByNas.contains("n1"));
    QVERIFY(reloads.isEmpty());
    s.ctl.setEditMode();
    QCOMPARE(reloads, (QList<std::pair<QString, bool>>{{"n1", true}}));
    s.ctl.setEditMode();
    s.ctl.setEditMode();
    QCOMPARE(reloads.size(), 1);  // nothing dropped the second time
  }

  // Transmission 4 sends "group" as a text ("" for none), reals for the progress fields, and an
  // unknown eta as -2.
  void transmissionFullThenRecentlyActive_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<qint64>("unknownEta");
    QTest::newRow("3.00") << "3.00" << qint64(-1);
    QTest::newRow("4.1.0-beta2") << "4.1.0-beta2" << qint64(-2);
  }
  void transmissionFullThenRecentlyActive() {
    QFETCH(QString, version);
    QFETCH(qint64, unknownEta);
    const QString prefix = QStringLiteral("transmission-") + version;
    Setup s(NasType::tr);
    QVERIFY(s.update(fixture(qPrintable(prefix + "-torrent-get-full.json"))));
    QCOMPARE(s.titles(), (QStringList{"Seed.Alpha.2023.mkv", "seed beta", "Missing.Gamma.iso",
                                      "missing delta"}));
    QCOMPARE(s.ctl.nasList[0].tmp->tags, (QStringList{"movie", "hd", "pack"}));
    const TaskModel& beta = s.task("seed beta");
    QCOMPARE(beta.uuid, TaskId(qint64(2)));
    QCOMPARE(beta.status, TorrentStatus::stalledUP);
    QVERIFY(beta.isFuZhong);
    QCOMPARE(beta.category, QString());  // Transmission 3 sends "group": 0, 4 "group": ""
    QCOMPARE(hostsOf(beta), (QStringList{"udp://127.0.0.1:6969", "https://127.0.0.1:443"}));
    QCOMPARE(s.task("missing delta").status, TorrentStatus::downloading);
    QVERIFY(!s.task("missing delta").isFuZhong);
    QCOMPARE(s.task("missing delta").dateModel.eta, unknownEta);
    QCOMPARE(s.task("Seed.Alpha.2023.mkv").sizeModel.progress, 1.0);

    // Torrent 3 stopped and comes first, torrent 4 removed; 1 and 2 are named as they were.
    QVERIFY(s.update(fixture(qPrintable(prefix + "-torrent-get-recently-active.json"))));
    QCOMPARE(s.titles(), (QStringList{"Missing.Gamma.iso", "Seed.Alpha.2023.mkv", "seed beta"}));
    QCOMPARE(s.task("Missing.Gamma.iso").status, TorrentStatus::paused);
  }

  void transmissionIncrementKeepsOthers() {
    Setup s(NasType::tr);
    QByteArray full = R"({"arguments":{"torrents":[)";
    for (int id = 1; id <= 7; ++id) full += (id > 1 ? "," : "") + trTorrent(id);
    QVERIFY(s.update(replyOf(full + "]}}")));
    const TaskPtr one = s.list()[0];
    QVERIFY(s.update(replyOf(
        R"({"arguments":{"torrents":[)" + trTorrent(7, R"(,"errorString":"gone","labels":["x"])") +
        "," + trTorrent(3, R"(,"status":2,"errorString":"")") + R"(],"removed":[5]}})")));
    QCOMPARE(s.titles(), (QStringList{"T7", "T3", "T1", "T2", "T4", "T6"}));
    QCOMPARE(s.list()[2], one);
    QCOMPARE(s.task("T7").status, TorrentStatus::error);
    QCOMPARE(s.task("T7").msgModel.err, QStringLiteral("gone"));
    QCOMPARE(s.task("T3").status, TorrentStatus::checkingDL);
    QCOMPARE(s.task("T3").sizeModel.progress, 0.5);
    QCOMPARE(s.task("T1").sizeModel.progress, 0.1);
    QCOMPARE(s.nas.tmp->tags, (QStringList{"x", "l3", "l1", "l2", "l4", "l6"}));
    QVERIFY(s.update(replyOf(R"({"arguments":{"torrents":[],"removed":[]}})")));
    QCOMPARE(s.list().size(), 6);
  }

  // A daemon names tasks for values the records do not hold (Transmission for a while after
  // any activity, qBittorrent for activity times): such a task keeps its record and its place,
  // a changed one comes first.
  void namedButUnchangedKeepsItsPlace_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<QByteArray>("named");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("tr recently active")
        << int(NasType::tr)
        << R"({"arguments":{"torrents":[)" + trTorrent(1) + "," + trTorrent(2) + "," +
               trTorrent(3) + "]}}"
        << R"({"arguments":{"torrents":[)" + trTorrent(3, R"(,"activityDate":9)") + "," +
               trTorrent(2, R"(,"rateDownload":9)") + R"(],"removed":[]}})"
        << QStringList{"T2", "T1", "T3"};
    QTest::newRow("qb increment")
        << int(NasType::qb)
        << kQbBase + QByteArray(R"("h1":)") + qbTorrent("one") + R"(,"h2":)" + qbTorrent("two") +
               R"(,"h3":)" + qbTorrent("three") + "}}"
        << QByteArray(
               R"({"rid":2,"torrents":{"h3":{"time_active":9,"dlspeed":2},"h2":{"dlspeed":9}}})")
        << QStringList{"two", "one", "three"};
  }
  void namedButUnchangedKeepsItsPlace() {
    QFETCH(int, kind);
    QFETCH(QByteArray, full);
    QFETCH(QByteArray, named);
    QFETCH(QStringList, titles);
    Setup s{NasType(kind)};
    QVERIFY(s.update(replyOf(full)));
    const TaskPtr first = s.list()[0];
    const TaskPtr last = s.list()[2];
    QVERIFY(s.update(replyOf(named)));
    QCOMPARE(s.titles(), titles);
    QCOMPARE(s.list()[1], first);
    QCOMPARE(s.list()[2], last);
    QCOMPARE(s.list()[0]->speedModel.dl, qint64(9));
  }

  void transmissionFiles() {
    const auto doc = fixture("transmission-3.00-torrent-get-files.json");
    const auto torrent = doc->root()["arguments"]["torrents"].at(0).value();
    const QList<FileStatModel> files = GetFilesFromTorrent::getFilesFromTrTorrent(torrent);
    QCOMPARE(files.size(), 2);
    for (const FileStatModel& f : files) {
      QCOMPARE(f.progress, 1.0);
      QCOMPARE(f.priority, Priority::normal);
    }
    QVERIFY(files[0].name.startsWith("seed beta/"));

    const auto hand = replyOf(
        R"({"files":[{"name":"a","length":10,"bytesCompleted":5},{"name":"b","length":0,"bytesCompleted":0},)"
        R"({"name":"c","length":4,"bytesCompleted":0},{"name":"d","length":4,"bytesCompleted":0}],)"
        R"("fileStats":[{"wanted":true,"priority":1},{"wanted":true,"priority":-1},{"wanted":false,"priority":1},{"priority":0}]})");
    const auto mapped = GetFilesFromTorrent::getFilesFromTrTorrent(hand->root());
    QCOMPARE(mapped[0].priority, Priority::high);
    QCOMPARE(mapped[0].progress, 0.5);
    QCOMPARE(mapped[1].priority, Priority::low);
    QCOMPARE(mapped[1].progress, 1.0);
    QCOMPARE(mapped[2].priority, Priority::unSelected);
    QCOMPARE(mapped[3].priority, Priority::unSelected);
    QVERIFY(GetFilesFromTorrent::getFilesFromTrTorrent(replyOf("{}")->root()).isEmpty());
  }

  void aria2OrderAndFields() {
    Setup s(NasType::aria2);
    QVERIFY(s.update(fixture("aria2-1.36.0-multicall.json")));
    // Stopped (a failed HTTP download, named after its address) first, then the active ones.
    QCOMPARE(s.titles(), (QStringList{"missing.bin", "Seed.Alpha.2023.mkv", "seed beta",
                                      "Missing.Gamma.iso", "http-file.bin"}));
    const TaskModel& failed = *s.list()[0];
    QCOMPARE(failed.status, TorrentStatus::error);
    QCOMPARE(failed.sizeModel.progress, 0.0);  // "totalLength" "0"
    QCOMPARE(failed.msgModel.err, QStringLiteral("Resource not found"));
    const TaskModel& http = s.task("http-file.bin");
    QCOMPARE(http.hash, QStringLiteral("noHash"));
    QVERIFY(http.trackers.isEmpty());
    QVERIFY(http.speedModel.dl > 0);
    QCOMPARE(http.dateModel.eta, http.sizeModel.amountLeft / http.speedModel.dl);
    QCOMPARE(s.task("seed beta").status, TorrentStatus::uploading);
    QCOMPARE(s.task("seed beta").sizeModel.progress, 1.0);
    QCOMPARE(s.task("Missing.Gamma.iso").status, TorrentStatus::downloading);
    QCOMPARE(s.task("Missing.Gamma.iso").trackers[0].host, QStringLiteral("127.0.0.1"));
    QVERIFY(!s.task("seed beta").isFuZhong);
  }

  // A download without a name from its files (aria2 gives a failed HTTP download no path) is
  // named after its address, in the list, on the detail page, in the search and in the sort.
  void aria2NameFromAddress_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("its path")
        << QByteArray(
               "{\"path\":\"/dl/sub/file.bin\",\"uris\":[{\"status\":\"used\","
               "\"uri\":\"http://127.0.0.1:9/x\"}]}")
        << "file.bin";
    QTest::newRow("no path: the last segment of the address")
        << QByteArray(
               "{\"path\":\"\",\"uris\":[{\"status\":\"used\","
               "\"uri\":\"http://127.0.0.1:9/pub/missing.bin\"}]}")
        << "missing.bin";
    QTest::newRow("encoded, with a query")
        << QByteArray("{\"path\":\"\",\"uris\":[{\"uri\":\"http://127.0.0.1:9/a%20b.iso?key=1\"}]}")
        << "a b.iso";
    QTest::newRow("no segment: the address")
        << QByteArray("{\"path\":\"\",\"uris\":[{\"uri\":\"http://127.0.0.1:9/\"}]}")
        << "http://127.0.0.1:9/";
    QTest::newRow("no password in the name")
        << QByteArray("{\"path\":\"\",\"uris\":[{\"uri\":\"ftp://me:secret@127.0.0.1:9/\"}]}")
        << "ftp://me@127.0.0.1:9/";
  }
  void aria2NameFromAddress() {
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    const QByteArray failed = aria2Failed("g2", file);
    Setup s(NasType::aria2);
    QVERIFY(s.update(
        replyOf(aria2StoppedList(aria2Failed("g1", "{\"path\":\"/dl/zzz last\"}") + "," + failed +
                                 "," + aria2Failed("g3", "{\"path\":\"/dl/0 first\"}")))));
    QCOMPARE(s.titles(), (QStringList{"zzz last", title, "0 first"}));

    TaskModel detail = *s.list()[1];
    detail.title = QStringLiteral("before");
    TaskDetail::aria2Detail(replyOf(aria2Detail("[" + failed + "]"))->root(), detail);
    QCOMPARE(detail.title, title);

    s.ctl.globalConfig.filter.sortStatus = SortStatus::title;
    s.ctl.globalConfig.filter.descSort = true;
    s.ctl.buildTaskList();
    QStringList sorted;
    for (const TaskPtr& t : std::as_const(s.ctl.shownTasks)) sorted << t->title;
    QCOMPARE(sorted, (QStringList{"0 first", title, "zzz last"}));
    s.ctl.searchTasks(title.toUpper());
    QCOMPARE(s.ctl.searchResults.size(), 1);
    QCOMPARE(s.ctl.searchResults[0]->title, title);
  }

  void aria2Numbers_data() {
    QTest::addColumn<QByteArray>("total");
    QTest::addColumn<QByteArray>("done");
    QTest::addColumn<QByteArray>("speed");
    QTest::addColumn<double>("progress");
    QTest::addColumn<qint64>("eta");
    QTest::newRow("6 s") << QByteArray("1000") << QByteArray("400") << QByteArray("100") << 0.4
                         << qint64(6);
    QTest::newRow("idle") << QByteArray("1000") << QByteArray("400") << QByteArray("0") << 0.4
                          << qint64(0);
    QTest::newRow("2 s") << QByteArray("1000") << QByteArray("400") << QByteArray("300") << 0.4
                         << qint64(2);
    QTest::newRow("under 1 s") << QByteArray("1000") << QByteArray("400") << QByteArray("700")
                               << 0.4 << qint64(0);
    QTest::newRow("empty total") << QByteArray("0") << QByteArray("0") << QByteArray("5") << 0.0
                                 << qint64(0);
    QTest::newRow("not a number") << QByteArray("x") << QByteArray("y") << QByteArray("z") << 0.0
                                  << qint64(0);
  }
  void aria2Numbers() {
    QFETCH(QByteArray, total);
    QFETCH(QByteArray, done);
    QFETCH(QByteArray, speed);
    QFETCH(double, progress);
    QFETCH(qint64, eta);
    Setup s(NasType::aria2);
    QVERIFY(s.update(
        replyOf(R"({"result":[[[]],[[]],[[)" + aria2Status("g", total, done, speed) + "]]]}")));
    const TaskModel& t = *s.list()[0];
    QCOMPARE(t.sizeModel.progress, progress);
    QCOMPARE(t.dateModel.eta, eta);
    QCOMPARE(t.title, QStringLiteral("file.bin"));
    QCOMPARE(t.uuid, TaskId(QStringLiteral("g")));
  }

  void aria2Trackers() {
    Setup s(NasType::aria2);
    QVERIFY(s.update(
        replyOf(R"({"result":[[[)" + aria2Status("g", "1", "1", "0", kAria2Tiers) + "]]]}")));
    const TaskModel& t = *s.list()[0];
    QCOMPARE(t.title, QStringLiteral("BT"));
    QCOMPARE(t.hash, QStringLiteral("ih"));
    QCOMPARE(t.status, TorrentStatus::downloading);  // "True" is not "true"
    QCOMPARE(t.trackers.size(), 3);
    QCOMPARE(hostsOf(t), (QStringList{"a.example", "b.example", "c.example"}));
    QCOMPARE(t.trackers[2].id, qint64(2));
    QCOMPARE(t.trackers[1].announce, QStringLiteral("udp://b.example:6969"));
    QCOMPARE(t.dateModel.create, qint64(42));
    QCOMPARE(t.msgModel.comment, QStringLiteral("hi"));
    // An error reply without a result list keeps the list.
    QVERIFY(s.update(replyOf(R"({"error":{"code":1,"message":"Unauthorized"}})")));
    QCOMPARE(s.list().size(), 1);
  }

  // aria2 numbers are signed 64-bit texts: none of them ends the program or leaves the range of
  // a size, a speed, a progress or an estimate.
  void aria2NumbersOutOfRange_data() {
    QTest::addColumn<QByteArray>("total");
    QTest::addColumn<QByteArray>("done");
    QTest::addColumn<QByteArray>("speed");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<double>("progress");
    QTest::addColumn<qint64>("eta");
    QTest::addColumn<qint64>("dl");
    QTest::newRow("smallest total, speed -1")
        << QByteArray("-9223372036854775808") << QByteArray("0") << QByteArray("-1") << qint64(0)
        << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("largest total, smallest done")
        << QByteArray("9223372036854775807") << QByteArray("-9223372036854775808")
        << QByteArray("1") << std::numeric_limits<qint64>::max() << 0.0
        << std::numeric_limits<qint64>::max() << qint64(1);
    QTest::newRow("done beyond total") << QByteArray("100") << QByteArray("250") << QByteArray("7")
                                       << qint64(0) << 1.0 << qint64(0) << qint64(7);
    QTest::newRow("total beyond 64 bits")
        << QByteArray("9223372036854775808") << QByteArray("0") << QByteArray("0") << qint64(1)
        << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("two signs") << QByteArray("+-5") << QByteArray("-+5") << QByteArray("++1")
                               << qint64(1) << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("one plus sign") << QByteArray("+10") << QByteArray("+5") << QByteArray("+1")
                                   << qint64(5) << 0.5 << qint64(5) << qint64(1);
    QTest::newRow("spaces and hex") << QByteArray(" 10") << QByteArray("5 ") << QByteArray("0x1")
                                    << qint64(1) << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("empty and bare sign") << QByteArray("") << QByteArray("-") << QByteArray("+")
                                         << qint64(1) << 0.0 << qint64(0) << qint64(0);
  }
  void aria2NumbersOutOfRange() {
    QFETCH(QByteArray, total);
    QFETCH(QByteArray, done);
    QFETCH(QByteArray, speed);
    QFETCH(qint64, left);
    QFETCH(double, progress);
    QFETCH(qint64, eta);
    QFETCH(qint64, dl);
    Setup s(NasType::aria2);
    QVERIFY(s.update(
        replyOf(R"({"result":[[[]],[[]],[[)" + aria2Status("g", total, done, speed) + "]]]}")));
    const TaskModel& t = *s.list()[0];
    QCOMPARE(t.sizeModel.amountLeft, left);
    QCOMPARE(t.sizeModel.progress, progress);
    QCOMPARE(t.dateModel.eta, eta);
    QCOMPARE(t.speedModel.dl, dl);
    QVERIFY(t.sizeModel.total >= 0 && t.sizeModel.downloaded >= 0);
  }

  // "seeder" stays "true" on a seeding torrent that was paused.
  void aria2Seeder_data() {
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<TorrentStatus>("status");
    QTest::newRow("seeding") << QByteArray(R"(,"seeder":"true","status":"active")")
                             << TorrentStatus::uploading;
    QTest::newRow("paused seeder")
        << QByteArray(R"(,"seeder":"true","status":"paused")") << TorrentStatus::paused;
    QTest::newRow("waiting seeder")
        << QByteArray(R"(,"seeder":"true","status":"waiting")") << TorrentStatus::uploading;
    QTest::newRow("seeder without status")
        << QByteArray(R"(,"seeder":"true")") << TorrentStatus::uploading;
    QTest::newRow("not a seeder, paused")
        << QByteArray(R"(,"seeder":"false","status":"paused")") << TorrentStatus::paused;
  }
  void aria2Seeder() {
    QFETCH(QByteArray, members);
    QFETCH(TorrentStatus, status);
    QByteArray task = aria2Status("g", "10", "10", "0", members.constData());
    // The members given replace the status of the hand-made object.
    task.replace(R"("status":"active",)", "");
    Setup s(NasType::aria2);
    QVERIFY(s.update(replyOf(R"({"result":[[[]],[[]],[[)" + task + "]]]}")));
    QCOMPARE(s.list()[0]->status, status);
  }

  // Out-of-range sizes, speeds and progress of Transmission and qBittorrent come in range.
  void valuesOutOfRange_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("tr") << int(NasType::tr)
                        << R"({"arguments":{"torrents":[)" +
                               trTorrent(1, R"(,"percentDone":8,"totalSize":-1,"sizeWhenDone":-2,)"
                                            R"("downloadedEver":-3,"uploadedEver":-4,)"
                                            R"("leftUntilDone":-5,"rateUpload":-6,)"
                                            R"("rateDownload":-7,"files":[{"name":"f",)"
                                            R"("length":4,"bytesCompleted":-2},{"name":"g",)"
                                            R"("length":-4,"bytesCompleted":1}],)"
                                            R"("fileStats":[{"wanted":false},{"wanted":false}])") +
                               "]}}";
    QTest::newRow("tr verifying") << int(NasType::tr)
                                  << R"({"arguments":{"torrents":[)" +
                                         trTorrent(1, R"(,"status":2,"recheckProgress":-0.5)") +
                                         "]}}";
    QTest::newRow("qb") << int(NasType::qb)
                        << kQbBase + QByteArray(R"("h1":)") +
                               qbTorrent("one", R"(,"progress":2,"total_size":-1,"size":-2,)"
                                                R"("downloaded":-3,"uploaded":-4,)"
                                                R"("amount_left":-5,"upspeed":-6,"dlspeed":-7)") +
                               "}}";
    QTest::newRow("qb negative progress")
        << int(NasType::qb)
        << kQbBase + QByteArray(R"("h1":)") + qbTorrent("one", R"(,"progress":-0.5)") + "}}";
  }
  void valuesOutOfRange() {
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    Setup s{NasType(kind)};
    QVERIFY(s.update(replyOf(reply)));
    const TaskModel& t = *s.list()[0];
    const SizeModel& size = t.sizeModel;
    QVERIFY(size.progress >= 0.0 && size.progress <= 1.0);
    QCOMPARE(size.progress,
             reply.contains("\"progress\":2") || reply.contains("\"percentDone\":8") ? 1.0 : 0.0);
    for (qint64 v : {size.total, size.selected, size.downloaded, size.uploaded, size.amountLeft,
                     t.speedModel.up, t.speedModel.dl}) {
      QVERIFY(v >= 0);
    }
    for (const FileStatModel& f : t.files) {
      QVERIFY2(f.progress >= 0.0 && f.progress <= 1.0, qPrintable(f.name));
      QVERIFY(f.size >= 0);
    }
  }

  // Dates outside any real range (before 1970, after the year 9999) are unknown, 0; a real
  // one is kept.
  void datesOutOfRange_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<qint64>>("dates");  // add, create, done
    QTest::newRow("tr") << int(NasType::tr)
                        << R"({"arguments":{"torrents":[)" +
                               trTorrent(
                                   1,
                                   R"(,"addedDate":-9223372036854775808,)"
                                   R"("dateCreated":9223372036854775807,"doneDate":1714552200)") +
                               "]}}"
                        << QList<qint64>{0, 0, 1714552200};
    QTest::newRow("tr after the year 9999")
        << int(NasType::tr)
        << R"({"arguments":{"torrents":[)" + trTorrent(1, R"(,"doneDate":253402300800)") + "]}}"
        << QList<qint64>{1, 1, 0};
    QTest::newRow("qb") << int(NasType::qb)
                        << kQbBase + QByteArray(R"("h1":)") +
                               qbTorrent("one", R"(,"added_on":9223372036854775807,)"
                                                R"("completion_on":-1)") +
                               "}}"
                        << QList<qint64>{0, 0, 0};
    QTest::newRow("aria2") << int(NasType::aria2)
                           << R"({"result":[[[)" +
                                  aria2Status("g1", "1", "0", "0",
                                              R"(,"bittorrent":{"creationDate":-5})") +
                                  "]],[[]],[[]]]}"
                           << QList<qint64>{0, 0, 0};
  }
  void datesOutOfRange() {
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    QFETCH(QList<qint64>, dates);
    Setup s{NasType(kind)};
    QVERIFY(s.update(replyOf(reply)));
    const DateModel& d = s.list()[0]->dateModel;
    QCOMPARE((QList<qint64>{d.add, d.create, d.done}), dates);
  }

  // A top-level key twice: the worker's check, which decides whether the list is converted
  // ahead, and the conversion both read the last member, so a server's list is never replaced by
  // the conversion of a reply read one way and judged another.
  void repeatedTopLevelKey_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("titles");
    const QByteArray qbOne = R"("torrents":{"h9":)" + qbTorrent("nine") + "}";
    QTest::newRow("qb full, then not full")
        << int(NasType::qb) << R"({"full_update":true,)" + qbOne + R"(,"full_update":false})"
        << QStringList{"nine", "Missing.Gamma.iso", "Seed.Alpha.2023.mkv", "missing delta",
                       "seed beta"};
    QTest::newRow("qb not full, then full")
        << int(NasType::qb) << R"({"full_update":false,)" + qbOne + R"(,"full_update":true})"
        << QStringList{"nine"};
    const QByteArray trOne = R"({"torrents":[)" + trTorrent(9) + "]";
    QTest::newRow("tr full, then recently active")
        << int(NasType::tr)
        << R"({"arguments":)" + trOne + R"(},"arguments":)" + trOne + R"(,"removed":[]}})"
        << QStringList{"T9", "Seed.Alpha.2023.mkv", "seed beta", "Missing.Gamma.iso",
                       "missing delta"};
    QTest::newRow("tr recently active, then full")
        << int(NasType::tr)
        << R"({"arguments":)" + trOne + R"(,"removed":[]},"arguments":)" + trOne + "}}"
        << QStringList{"T9"};
    const QByteArray ariaList = R"([[[]],[[]],[[)" + aria2Status("g9", "1", "0", "0") + "]]]";
    QTest::newRow("aria2 list, then an error")
        << int(NasType::aria2) << R"({"result":)" + ariaList + R"(,"result":{"code":1}})"
        << QStringList{"missing.bin", "Seed.Alpha.2023.mkv", "seed beta", "Missing.Gamma.iso",
                       "http-file.bin"};
    QTest::newRow("aria2 error, then a list")
        << int(NasType::aria2) << R"({"result":{"code":1},"result":)" + ariaList + "}"
        << QStringList{"file.bin"};
  }
  void repeatedTopLevelKey() {
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, titles);
    const char* const base[] = {"transmission-3.00-torrent-get-full.json",
                                "qbittorrent-4.5.2-maindata-rid0.json",
                                "aria2-1.36.0-multicall.json"};
    for (const bool ahead : {false, true}) {
      Setup s{NasType(kind)};
      QVERIFY(s.update(fixture(base[kind])));
      const auto doc = replyOf(reply);
      const TorrentList::PreparedList prepared =
          ahead ? TorrentList::prepareTorrentList(doc, {NasType(kind), "n1"}) : nullptr;
      QVERIFY(TorrentList::updateTorrentList(s.ctl, doc, s.nas, prepared));
      QCOMPARE(s.titles(), titles);
    }
  }

  // A task named twice in one reply is one task, read from its last mention.
  void repeatedTaskId_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("tr full") << int(NasType::tr) << QByteArray()
                             << R"({"arguments":{"torrents":[)" + trTorrent(1) + "," +
                                    trTorrent(2) + "," +
                                    trTorrent(1).replace("\"T1\"", "\"again\"") + "]}}"
                             << QStringList{"T2", "again"};
    QTest::newRow("tr recently active")
        << int(NasType::tr)
        << R"({"arguments":{"torrents":[)" + trTorrent(1) + "," + trTorrent(2) + "]}}"
        << R"({"arguments":{"torrents":[)" + trTorrent(2).replace("\"T2\"", "\"first\"") + "," +
               trTorrent(2).replace("\"T2\"", "\"again\"") + R"(],"removed":[]}})"
        << QStringList{"again", "T1"};
    const QByteArray qbFull =
        kQbBase + QByteArray(R"("h1":)") + qbTorrent("one") + R"(,"h2":)" + qbTorrent("two");
    QTest::newRow("qb full") << int(NasType::qb) << QByteArray()
                             << qbFull + R"(,"h1":)" + qbTorrent("again") + "}}"
                             << QStringList{"two", "again"};
    // Of a repeated hash only the last member counts, also where the task is new to the list:
    // an earlier member is not read, not even for a value of the wrong type.
    QTest::newRow("qb increment")
        << int(NasType::qb) << qbFull + "}}"
        << QByteArray(R"({"torrents":{"h2":{"name":"first","dlspeed":"fast"},"h3":{"name":"bare"},)"
                      R"("h2":{"name":"again"},"h3":)") +
               qbTorrent("three") + "}}"
        << QStringList{"three", "again", "one"};
    QTest::newRow("aria2") << int(NasType::aria2) << QByteArray()
                           << R"({"result":[[[)" + aria2Status("g1", "1", "0", "0") + "]],[[" +
                                  aria2Status("g2", "1", "0", "0") + "]],[[" +
                                  aria2Status("g1", "1", "0", "0").replace("file.bin", "again") +
                                  "]]]}"
                           << QStringList{"file.bin", "again"};
  }
  void repeatedTaskId() {
    QFETCH(int, kind);
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, titles);
    Setup s{NasType(kind)};
    if (!base.isEmpty()) QVERIFY(s.update(replyOf(base)));
    QVERIFY(s.update(replyOf(reply)));
    QCOMPARE(s.titles(), titles);
  }

  // Hashes that differ by a leading U+FEFF alone are two tasks, each with its own id, in a
  // full list and in an increment.
  void hashesApartByAByteOrderMark_data() {
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("hashes");
    QTest::addColumn<QStringList>("titles");
    const QString bom = QStringLiteral("\uFEFFh1");
    const QByteArray qbFull =
        kQbBase + QByteArray(R"("h1":)") + qbTorrent("one") + R"(,"h2":)" + qbTorrent("two");
    QTest::newRow("full") << QByteArray() << qbFull + R"(,"\ufeffh1":)" + qbTorrent("bom") + "}}"
                          << QStringList{"h1", "h2", bom} << QStringList{"one", "two", "bom"};
    QTest::newRow("increment") << qbFull + "}}"
                               << R"({"torrents":{"h1":{"name":"changed"},"\ufeffh1":)" +
                                      qbTorrent("bom") + "}}"
                               << QStringList{bom, "h1", "h2"}
                               << QStringList{"bom", "changed", "two"};
  }
  void hashesApartByAByteOrderMark() {
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, hashes);
    QFETCH(QStringList, titles);
    Setup s{NasType::qb};
    if (!base.isEmpty()) QVERIFY(s.update(replyOf(base)));
    QVERIFY(s.update(replyOf(reply)));
    QStringList ids;
    for (const TaskPtr& t : s.list()) {
      QCOMPARE(taskIdText(t->uuid), t->hash);
      ids << t->hash;
    }
    QCOMPARE(ids, hashes);
    QCOMPARE(s.titles(), titles);
  }

  void qbTrackersFromServer() {
    NasModel nas;
    nas.tmp->trackerMap.insert("https://h.example/a", {"x"});
    nas.tmp->trackerMap.insert("http://[broken", {"x"});
    nas.tmp->trackerMap.insert("udp://u.example:6969", {"y", "x"});
    const auto trackers = GetQbTrackersFromNas::getQbTrackersFromNas(nas, "x");
    QCOMPARE(trackers.size(), 2);
    QCOMPARE(trackers[0].host, QStringLiteral("https://h.example:443"));
    QCOMPARE(trackers[1].host, QStringLiteral("udp://u.example:6969"));
    QCOMPARE(trackers[1].lastAnnounceResult, QStringLiteral("lastAnnounceResult"));
    QCOMPARE(trackers[1].id, qint64(-1));
  }
};

QTEST_GUILESS_MAIN(TestTorrentList)
#include "tst_torrentlist.moc"
