// The add-task sheet without a window: the submission's missions per kind of server and its
// count, the reading of picked files, and the sheet's own rules (server menu, folder, category,
// files, paste, the aria2 drags, when it holds the user's input).
#include "data/taskctl.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "port_probe.h"
#include "recording_snacks.h"
#include "shell_fakes.h"
#include "view/task/task_add_notices.h"
#include "view/task/task_add_submission.h"
#include "view/task/task_add_view_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace jsonio;

namespace {

// Covers the way from the sheet's fields to the worker in three layers. TaskAddSubmission::build
// turns a TaskAddInput and the files already read into missions plus a count; downloadStart reads
// the files, sends the missions to the server's worker and then hands the count to a callback;
// TaskAddViewModel holds the fields, decides when submitting is allowed and starts the submission.
// The first layer is compared as text, while the other two run against a Rig whose worker inbox
// records what was sent. The helpers here build the servers, tasks, files and inputs, and a
// server's title is its uuid in upper case, which later checks of titles and notices rely on.
NasModel server(const QString& uuid, NasType type, bool enabled = true) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = uuid.toUpper();
  nas.type = type;
  nas.enabled = enabled;
  return nas;
}

TaskPtr taskIn(const QString& nas, const QString& savePath) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->fileModel.savePath = savePath;
  return t;
}

PickedTorrent readable(const QString& path, const QString& base64) {
  return {path, base64, {}};
}
PickedTorrent unreadable(const QString& path) {
  return {path, {}, "Permission denied"};
}

// Sets only what each row needs; the other options keep the defaults of TaskAddInput, which is why
// rows that don't touch them expect paused false and a split of 5.
TaskAddInput input(NasType type, const QString& links = {}, QStringList files = {}) {
  TaskAddInput in;
  in.nasUuid = "nas";
  in.type = type;
  in.folder = "/dl";
  in.linksText = links;
  in.files = std::move(files);
  return in;
}

// Prints all three request bodies of each mission, so a body put in the wrong kind's slot shows up
// as something other than {}. The text also fixes the order of the missions and of the keys. No
// missions give an empty string.
QString describe(const Submission& s) {
  QStringList out;
  for (const AddMission& m : s.missions) {
    out << QString::fromLatin1(missionTypeNames.name(m.type)) + ' ' + dump(m.tr) + ' ' +
               dump(m.qb) + ' ' + dump(m.aria2);
  }
  return out.join('\n');
}

// The preferences and the credential store are declared before ctl because ctl is given their
// addresses; members are destroyed in reverse, so both outlive it.
struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  CountingHaptics haptics;
  PortProbe inbox;

  Rig() { ctl.haptics = &haptics; }
  // The inbox is declared after ctl and so is destroyed before it. Clearing the workers first
  // drops their copies of its port while the inbox still exists.
  ~Rig() { ctl.workers.clear(); }
  // Registers the server and a worker whose port leads to the inbox. Tests that only fill nasList
  // get a server that is listed but has nowhere to send missions.
  void serve(const NasModel& nas) {
    ctl.nasList.append(nas);
    WorkerModel w;
    w.nas = nas;
    w.sendPort = inbox.port;
    ctl.workers.append(w);
  }
  // Keeps only envelopes of the mission type, since std::get throws when a message holds another
  // kind of data.
  QList<MissionDataModel> missions() const {
    QList<MissionDataModel> out;
    for (const WorkerMsg& m : inbox.envelopes(WorkerMsgType::mission))
      out.append(std::get<MissionDataModel>(m.data));
    return out;
  }
};

}  // namespace

// Lets these types travel in a QVariant, which addColumn and QFETCH use to carry each row's
// values.
Q_DECLARE_METATYPE(TaskAddInput)
Q_DECLARE_METATYPE(PickedTorrent)
Q_DECLARE_METATYPE(std::function<void(TaskAddViewModel&)>)

class TestTaskAddSheet : public QObject {
  Q_OBJECT

  QTemporaryDir tmp;

  // The file is closed when f goes out of scope, so the content is on disk before the caller uses
  // the path. A failure to open aborts the whole run, as later checks would mean nothing.
  QString writeFile(const QString& name, const QByteArray& data) {
    const QString path = tmp.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(data);
    return path;
  }

 private slots:
  void linksDropEmptyAndRepeatedLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("repeats and empty line") << "a\n\na\nb" << QStringList{"a", "b"};
    // Lines are compared exactly and not trimmed, so " a" and "a" count as two links.
    QTest::newRow("blanks are kept") << " a\na" << QStringList{" a", "a"};
    // Pasted CR LF line ends: the CR goes with the line feed; one inside a line stays.
    QTest::newRow("CR LF line ends") << "a\r\nb\r\n" << QStringList{"a", "b"};
    // Splitting at line feeds gives "a" and CR, "a", a lone CR and an empty rest. The CR must go
    // before the empty and repeated lines are dropped, or the result would hold two different
    // links and a stray CR.
    QTest::newRow("CR LF repeats") << "a\r\na\n\r\n" << QStringList{"a"};
    QTest::newRow("CR at the end of the text") << "a\r" << QStringList{"a"};
    QTest::newRow("CR inside a line") << "a\rb" << QStringList{"a\rb"};
  }
  void linksDropEmptyAndRepeatedLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QCOMPARE(TaskAddSubmission::links(text), links);
  }

  void roundingIsHalfAwayFromZero() {
    // The result has no decimal part, because the same text is sent as an aria2 option value: a
    // split of 7.5 goes out as "8" in the rows below.
    QCOMPARE(TaskAddSubmission::roundedText(7.5), QString("8"));
    QCOMPARE(TaskAddSubmission::roundedText(1.0), QString("1"));
    QCOMPARE(TaskAddSubmission::roundedText(5.4), QString("5"));
    QCOMPARE(TaskAddSubmission::roundedText(5.6), QString("6"));
  }

  void missionsPerKind_data() {
    QTest::addColumn<TaskAddInput>("in");
    QTest::addColumn<QList<PickedTorrent>>("picked");
    QTest::addColumn<QString>("missions");
    QTest::addColumn<int>("count");
    // These paths need not exist: build works on the results of an earlier read and opens nothing
    // itself. One usable and one failed file in the same list show that a failure drops only that
    // file.
    const QList<PickedTorrent> twoFiles{readable("/t/one.torrent", "QUJD"),
                                        unreadable("/t/two.torrent")};
    const QStringList paths{"/t/one.torrent", "/t/two.torrent"};

    // One request carries everything, with the empty and the repeated line left in urls. The count
    // still uses the distinct links: a, b and one readable file make 3.
    QTest::newRow("qBittorrent: links as typed, readable files")
        << input(NasType::qb, "a\n\na\nb", paths) << twoFiles
        << R"(addTorrent {} {"savepath":"/dl","skip_checking":false,"paused":false,"category":"","sequentialDownload":false,"firstLastPiecePrio":false,"urls":"a\n\na\nb","files":[{"filePath":"/t/one.torrent","fileName":"one.torrent"}]} {})"
        << 3;
    // Files come before links, and here the repeated line is dropped from the missions too, so
    // missions and count are both 3.
    QTest::newRow("Transmission: one mission per file and link")
        << input(NasType::tr, "a\n\na\nb", paths) << twoFiles
        << "addTorrent {\"download-dir\":\"/dl\",\"metainfo\":\"QUJD\",\"paused\":false} {} {}\n"
           "addTorrent {\"download-dir\":\"/dl\",\"filename\":\"a\",\"paused\":false} {} {}\n"
           "addTorrent {\"download-dir\":\"/dl\",\"filename\":\"b\",\"paused\":false} {} {}"
        << 3;
    TaskAddInput aria = input(NasType::aria2, "x", paths);
    aria.splitNum = 7.5;
    aria.maxConnectionsPerServer = 1.0;
    aria.paused = true;
    const QString opts =
        R"({"dir":"/dl","split":"8","max-connection-per-server":"1","pause":"true"})";
    // The empty list between the torrent and the options holds the place of the web addresses:
    // aria2 reads these parameters by position, so without it the options would be taken for
    // addresses. Count: one readable file and one link make 2.
    QTest::newRow("aria2: addTorrent and addUri with rounded options")
        << aria << twoFiles
        << "addTorrent {} {} {\"method\":\"aria2.addTorrent\",\"params\":[\"QUJD\",[]," + opts +
               "]}\naddTorrent {} {} {\"method\":\"aria2.addUri\",\"params\":[[\"x\"]," + opts +
               "]}"
        << 2;
    // The last line feed stays in urls, but the empty text after it is no link, so the count is 2.
    QTest::newRow("qBittorrent: CR LF line ends become line feeds")
        << input(NasType::qb, "a\r\nb\r\n") << QList<PickedTorrent>()
        << R"(addTorrent {} {"savepath":"/dl","skip_checking":false,"paused":false,"category":"","sequentialDownload":false,"firstLastPiecePrio":false,"urls":"a\nb\n"} {})"
        << 2;
    TaskAddInput manyConnections = input(NasType::aria2, "x");
    manyConnections.maxConnectionsPerServer = 40.0;
    // build applies the limit itself, 40 becoming 16, so it holds even for an input that never
    // went through the sheet's drag.
    QTest::newRow("aria2: at most 16 connections per server")
        << manyConnections << QList<PickedTorrent>()
        << R"(addTorrent {} {} {"method":"aria2.addUri","params":[["x"],{"dir":"/dl","split":"5","max-connection-per-server":"16","pause":"false"}]})"
        << 1;
    QTest::newRow("Transmission: nothing to send")
        << input(NasType::tr) << QList<PickedTorrent>() << "" << 0;
    QTest::newRow("aria2: nothing to send")
        << input(NasType::aria2) << QList<PickedTorrent>() << "" << 0;
    TaskAddInput qbOptions = input(NasType::qb);
    qbOptions.category = "movies";
    qbOptions.skipChecking = qbOptions.sequentialDownload = qbOptions.firstLastPiecePrio = true;
    qbOptions.paused = true;
    // The urls and files keys are left out rather than sent empty. The single mission adds
    // nothing, hence a count of 0.
    QTest::newRow("qBittorrent: nothing to send still asks, with its options")
        << qbOptions << QList<PickedTorrent>()
        << R"(addTorrent {} {"savepath":"/dl","skip_checking":true,"paused":true,"category":"movies","sequentialDownload":true,"firstLastPiecePrio":true} {})"
        << 0;
    QTest::newRow("qBittorrent: only unreadable files attach nothing")
        << input(NasType::qb, {}, {"/t/two.torrent"})
        << QList<PickedTorrent>{unreadable("/t/two.torrent")}
        << R"(addTorrent {} {"savepath":"/dl","skip_checking":false,"paused":false,"category":"","sequentialDownload":false,"firstLastPiecePrio":false} {})"
        << 0;

    TaskAddInput remember = input(NasType::tr, "a");
    remember.rememberDir = true;
    // The folder mission fills both the Transmission and the qBittorrent body, whatever the
    // server's kind. The qBittorrent one is JSON packed as text inside a json field, hence the
    // double escaping.
    QTest::newRow("Transmission: remembered folder last, not counted")
        << remember << QList<PickedTorrent>()
        << "addTorrent {\"download-dir\":\"/dl\",\"filename\":\"a\",\"paused\":false} {} {}\n"
           "setDownloadDir {\"download-dir\":\"/dl\"} "
           "{\"json\":\"{\\\"save_path\\\":\\\"/dl\\\"}\"} {}"
        << 1;
    TaskAddInput ariaRemember = input(NasType::aria2);
    ariaRemember.rememberDir = true;
    QTest::newRow("aria2: no folder to remember")
        << ariaRemember << QList<PickedTorrent>() << "" << 0;
  }
  void missionsPerKind() {
    QFETCH(TaskAddInput, in);
    QFETCH(QList<PickedTorrent>, picked);
    QFETCH(QString, missions);
    QFETCH(int, count);
    const Submission s = TaskAddSubmission::build(in, picked);
    QCOMPARE(describe(s), missions);
    QCOMPARE(s.count, count);
  }

  void rememberedFolderIsValidJsonForQBittorrent() {
    TaskAddInput in = input(NasType::qb);
    // A backslash, quotes and a tab all need escaping in JSON; a folder pasted into the text
    // unescaped would make it unreadable or change the path.
    in.folder = QStringLiteral("D:\\dl \"x\"\t");
    in.rememberDir = true;
    const Submission s = TaskAddSubmission::build(in, {});
    // The qBittorrent add request is built even with no links, so the folder mission comes second.
    QCOMPARE(s.missions.size(), 2);
    const QString json = QString::fromStdString(s.missions[1].qb["json"].get<std::string>());
    const QString expected = QStringLiteral("{\"save_path\":\"D:\\\\dl \\\"x\\\"\\t\"}");
    QCOMPARE(json, expected);
    QCOMPARE(QString::fromStdString(parse(json)["save_path"].get<std::string>()), in.folder);
  }

  void pickedFilesAreReadOrRefused() {
    QVERIFY(tmp.isValid());
    const QByteArray content("d8:announce3:urle");
    const QString good = writeFile("good.torrent", content);
    const QString big = writeFile("big.torrent", {});
    // Resizing makes a file one byte over the limit without writing that much data.
    QVERIFY(QFile::resize(big, TaskAddSubmission::maxTorrentFileBytes + 1));
    const QString missing = tmp.filePath("missing.torrent");
    // The last path is a directory, which exists but must be refused like the missing file.
    const QStringList paths{good, big, missing, tmp.path()};

    const QList<PickedTorrent> tr = TaskAddSubmission::readPicked(NasType::tr, paths);
    // Refused files keep their place in the result, so the entries can be matched to the paths by
    // index.
    QCOMPARE(tr.size(), 4);
    QVERIFY(tr[0].usable());
    QCOMPARE(tr[0].base64, QString::fromLatin1(content.toBase64()));
    QVERIFY(tr[1].error.contains("64 MiB"));
    QVERIFY(!tr[2].usable());
    QVERIFY(!tr[3].usable());

    const QList<PickedTorrent> qb = TaskAddSubmission::readPicked(NasType::qb, paths);
    QVERIFY(qb[0].usable());
    // A qBittorrent mission names the file by path, so its content isn't encoded here. The size
    // and readability checks apply all the same.
    QVERIFY(qb[0].base64.isEmpty());
    QVERIFY(!qb[1].usable() && !qb[2].usable() && !qb[3].usable());
  }

  void downloadStartSendsEverythingThenGivesTheCount() {
    Rig rig;
    rig.serve(server("nas", NasType::tr));
    const QString good = writeFile("start.torrent", "d4:infoe");
    // The missing file and the repeated link drop out: one file, l1 and l2 give a count of 3, and
    // the remembered folder makes it 4 missions.
    TaskAddInput in = input(NasType::tr, "l1\nl1\nl2", {good, tmp.filePath("gone.torrent")});
    in.rememberDir = true;
    std::optional<int> count;
    TaskAddSubmission::downloadStart(rig.ctl, in, [&](int n) { count = n; });
    // The files are read off the interface thread: nothing has happened yet.
    QVERIFY(!count);
    QVERIFY(rig.missions().isEmpty());
    QTRY_VERIFY(count);
    QCOMPARE(*count, 3);
    // Already sent when the count arrives.
    QTRY_COMPARE(rig.missions().size(), 4);
    const QList<MissionDataModel> sent = rig.missions();
    QCOMPARE(sent[0].type, MissionType::addTorrent);
    QCOMPARE(QString::fromStdString(
                 (*sent[0].arguments())["additionalTr"]["metainfo"].get<std::string>()),
             QString::fromLatin1(QByteArray("d4:infoe").toBase64()));
    // An addition concerns no existing task, and the list is sent as an empty array rather than
    // null.
    QCOMPARE((*sent[0].arguments())["uuids"], Json::array());
    QCOMPARE(sent[3].type, MissionType::setDownloadDir);
    QVERIFY(sent[3].sendPort);  // answered like the additions
  }

  void aServerWithoutWorkerInboxGetsNothingAndCountsNothing() {
    Rig rig;
    RecordingSnacks snacks;
    rig.ctl.snackPresenter = &snacks;
    // The server is listed without calling serve, so no worker stands behind it.
    rig.ctl.nasList = {server("nas", NasType::tr)};
    std::optional<int> count;
    TaskAddSubmission::downloadStart(rig.ctl, input(NasType::tr, "a"), [&](int n) { count = n; });
    QTRY_VERIFY(count);
    // The callback runs even though nothing could be sent. The link is not counted, and the user
    // gets a red notice instead.
    QCOMPARE(*count, 0);
    QCOMPARE(snacks.messages(), QStringList{TaskAddNotices::notConnected("NAS")});
    QVERIFY(snacks.shown[0].options.red);
  }

  void oneEnabledServerIsChosenAtOnce() {
    Rig rig;
    rig.ctl.nasList = {server("off", NasType::qb, false), server("tr", NasType::tr)};
    rig.ctl.nasList[1].tmp->defaultSavePath = "/srv/dl";
    rig.ctl.nasList[1].tmp->size.free = 1536;
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.load("magnet:?xt=1");
    // The index refers to the full list, disabled servers included, so the only enabled one is at
    // 1.
    QCOMPARE(sheet.selectedIndex(), 1);
    QCOMPARE(sheet.folder(), QString("/srv/dl"));
    QCOMPARE(sheet.links(), QString("magnet:?xt=1"));
    QVERIFY(sheet.canSubmit());
    const QVariantList servers = sheet.servers();
    QCOMPARE(servers.size(), 2);
    QCOMPARE(servers[0].toMap()["enabled"].toBool(), false);
    QCOMPARE(servers[0].toMap()["kind"].toString(), QString("QB"));
    QCOMPARE(servers[1].toMap()["kind"].toString(), QString("TR"));
    // 1536 bytes divided by 1024 is 1.5, shown with two decimals.
    QCOMPARE(servers[1].toMap()["free"].toString(), QString("1.50 KB"));
    QCOMPARE(servers[1].toMap()["note"].toString(), QString("TR · 1.50 KB"));
    // A server that tells no free space (aria2: -1) shows its kind alone.
    rig.ctl.nasList[0].tmp->size.free = -1;
    // No notifyListeners call came before this, so servers() must read the current state each time
    // it is called.
    QCOMPARE(sheet.servers()[0].toMap()["note"].toString(), QString("QB"));
    // A disabled server cannot be chosen.
    sheet.chooseServer(0);
    QCOMPARE(sheet.selectedIndex(), 1);
  }

  void twoEnabledServersWaitForAChoice() {
    Rig rig;
    rig.ctl.nasList = {server("a", NasType::tr), server("b", NasType::aria2)};
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.load({});
    QVERIFY(!sheet.hasServer());
    // No chosen server is reported as -1, outside the values of NasType.
    QCOMPARE(sheet.kind(), -1);
    QVERIFY(!sheet.canSubmit());
    sheet.chooseServer(1);
    QCOMPARE(sheet.kind(), int(NasType::aria2));
    QVERIFY(sheet.showAria2Options() && !sheet.showRememberDir());
    // No default folder: nothing to submit until one is typed.
    QCOMPARE(sheet.folder(), QString());
    QVERIFY(!sheet.canSubmit());
    sheet.setFolder("/x");
    QVERIFY(sheet.canSubmit());
    sheet.setFolder("");
    QVERIFY(!sheet.canSubmit());
  }

  void foldersAndCategoriesOfTheChosenServer() {
    Rig rig;
    rig.ctl.nasList = {server("qb", NasType::qb), server("tr", NasType::tr)};
    // The name tv appears three times to fix which folder wins: /tv2 replaces /tv, and the empty
    // one after it is passed over.
    rig.ctl.nasList[0].tmp->categories = {
        {"movies", ""}, {"tv", "/tv"}, {"tv", "/tv2"}, {"tv", ""}};
    rig.ctl.tasksByNas.insert("qb", {taskIn("qb", "/b"), taskIn("qb", "/a"), taskIn("qb", "/b")});
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.load({});
    QCOMPARE(sheet.savePaths(), QStringList());
    sheet.chooseServer(0);
    // Folders come from the server's own tasks, each once and in order of first appearance: /b,
    // /a, /b gives /b, /a.
    QCOMPARE(sheet.savePaths(), (QStringList{"/b", "/a"}));
    sheet.chooseSavePath("/a");
    QCOMPARE(sheet.folder(), QString("/a"));
    sheet.chooseCategory("movies");
    // A category with no folder of its own leaves the chosen folder alone.
    QCOMPARE(sheet.folder(), QString("/a"));
    sheet.chooseCategory("tv");
    QCOMPARE(sheet.folder(), QString("/tv2"));
    QCOMPARE(sheet.category(), QString("tv"));
    // Another kind keeps the category but does not show it.
    sheet.chooseServer(1);
    QCOMPARE(sheet.category(), QString("tv"));
    QVERIFY(!sheet.showCategory() && sheet.showRememberDir());
    QCOMPARE(sheet.savePaths(), QStringList());
  }

  void pickedFilesAreListedOnce() {
    Rig rig;
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    const QString a = writeFile("a.torrent", "d1:ae");
    const QString b = writeFile("b.torrent", "d1:be");
    const QString big = writeFile("huge.torrent", {});
    QVERIFY(QFile::resize(big, TaskAddSubmission::maxTorrentFileBytes + 1));
    sheet.addFiles({QUrl::fromLocalFile(big)});
    // A refused file adds nothing to the sheet, so there is no input to protect yet.
    QVERIFY(!sheet.dirty());
    sheet.addFiles({QUrl::fromLocalFile(a), QUrl::fromLocalFile(a)});
    QVERIFY(sheet.dirty());
    // One pick mixes a known, a new and an oversized file: the known one isn't repeated, the new
    // one is added, and the refusal of the third doesn't hold up the others.
    sheet.addFiles({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(big)});
    QCOMPARE(sheet.files(), (QStringList{a, b}));
    QCOMPARE(sheet.fileNames(), (QStringList{"a.torrent", "b.torrent"}));
    QCOMPARE(sheet.pickNotice(), TaskAddNotices::fileTooLarge("huge.torrent"));
    // An empty pick still clears the notice of the previous one.
    sheet.addFiles({});
    QCOMPARE(sheet.pickNotice(), QString());
    sheet.removeFile(0);
    QCOMPARE(sheet.files(), QStringList{b});
  }

  void pasteAppendsOnANewLine() {
    Rig rig;
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.pasteText("");
    QCOMPARE(sheet.links(), QString());
    sheet.pasteText("a");
    QCOMPARE(sheet.links(), QString("a"));
    // The line break is put in only when there is text before it, so the first paste has no empty
    // line above it.
    sheet.pasteText("b");
    QCOMPARE(sheet.links(), QString("a\nb"));
  }

  void dragsAccumulateAndStayInRange() {
    Rig rig;
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    QCOMPARE(sheet.splitShown(), QString("5"));
    QCOMPARE(sheet.connectionsShown(), QString("10"));
    // The exact value is kept between drags and only the shown text is rounded: 5 + 0.4 = 5.4
    // shows 5, then 5.4 + 0.2 = 5.6 shows 6. Rounding the stored value would leave slow drags
    // stuck at 5.
    sheet.dragSplit(0.4);
    QCOMPARE(sheet.splitShown(), QString("5"));
    sheet.dragSplit(0.2);
    QCOMPARE(sheet.splitShown(), QString("6"));
    sheet.dragConnections(-500);
    QCOMPARE(sheet.maxConnectionsPerServer(), 1.0);
    // aria2 takes at most 16 connections per server: the drag stops there, the pieces do not.
    sheet.dragConnections(500);
    QCOMPARE(sheet.maxConnectionsPerServer(), 16.0);
    QCOMPARE(sheet.connectionsShown(), QString("16"));
    // The drag starts from the limited value, not from the overshoot: 16 - 0.6 = 15.4, shown as
    // 15.
    sheet.dragConnections(-0.6);
    QCOMPARE(sheet.connectionsShown(), QString("15"));
    sheet.dragSplit(500);
    // 5.6 + 500 = 505.6, rounded to 506.
    QCOMPARE(sheet.splitShown(), QString("506"));
    // One tick for each of the six drag calls, including the first, which left the shown number as
    // it was.
    QCOMPARE(rig.haptics.ticks, 6);
  }

  void notificationsRedrawOnlyWhatChanged() {
    Rig rig;
    rig.ctl.nasList = {server("a", NasType::tr)};
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.load({});
    QSignalSpy servers(&sheet, &TaskAddViewModel::serversChanged);
    QSignalSpy changed(&sheet, &TaskAddViewModel::changed);
    // Nothing differs since load, so a bare notification must not cause a redraw.
    rig.ctl.notifyListeners();
    QCOMPARE(servers.size(), 0);
    QCOMPARE(changed.size(), 0);
    rig.ctl.nasList[0].tmp->size.free = 5000;
    rig.ctl.notifyListeners();
    // Free space appears only in the server rows, so the list is redrawn and the rest of the sheet
    // is not.
    QCOMPARE(servers.size(), 1);
    QCOMPARE(changed.size(), 0);
    rig.ctl.nasList[0].enabled = false;
    rig.ctl.notifyListeners();
    QCOMPARE(changed.size(), 1);
    // The server had been chosen by load as the only enabled one; once disabled it no longer
    // counts as chosen, and submitting is blocked.
    QVERIFY(!sheet.hasServer() && !sheet.canSubmit());
  }

  // The menu reads the chosen server, also after a poll brought a new list of servers.
  void serverMenuReadsTheChosenServer() {
    Rig rig;
    rig.ctl.nasList = {server("tr", NasType::tr), server("qb", NasType::qb),
                       server("a2", NasType::aria2)};
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.load({});
    QCOMPARE(sheet.serverMenuText(), S::current().chooseNasToCreateTask());
    sheet.chooseServer(1);
    QCOMPARE(sheet.serverMenuText(), QString("QB"));
    QSignalSpy changed(&sheet, &TaskAddViewModel::changed);
    // Free space changes for the chosen server and for another one; neither is part of the menu
    // text, so changed stays silent and the choice is kept.
    rig.ctl.nasList[1].tmp->size.free = 1 << 20;
    rig.ctl.nasList[0].tmp->size.free = 1 << 21;
    rig.ctl.notifyListeners();
    QCOMPARE(sheet.selectedIndex(), 1);
    QCOMPARE(sheet.serverMenuText(), QString("QB"));
    QCOMPARE(changed.size(), 0);
    // A renamed server is read anew.
    rig.ctl.nasList[1].title = "Box";
    rig.ctl.notifyListeners();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(sheet.serverMenuText(), QString("Box"));
  }

  // A change of any field makes the sheet hold its input (an outside tap no longer closes it);
  // opening it, choosing the server and picking nothing new change none.
  void changedFieldsMakeTheSheetDirty_data() {
    QTest::addColumn<std::function<void(TaskAddViewModel&)>>("act");
    QTest::addColumn<bool>("dirty");
    using Act = std::function<void(TaskAddViewModel&)>;
    QTest::newRow("opened") << Act([](TaskAddViewModel&) {}) << false;
    // Server b has a default folder, so this row moves to a server that brings its own folder;
    // that must not count as the user's input.
    QTest::newRow("server chosen") << Act([](TaskAddViewModel& m) { m.chooseServer(1); }) << false;
    QTest::newRow("same folder") << Act([](TaskAddViewModel& m) { m.setFolder(m.folder()); })
                                 << false;
    QTest::newRow("empty clipboard") << Act([](TaskAddViewModel& m) { m.pasteText({}); }) << false;
    QTest::newRow("no file picked") << Act([](TaskAddViewModel& m) { m.addFiles({}); }) << false;
    QTest::newRow("folder typed") << Act([](TaskAddViewModel& m) { m.setFolder("/x"); }) << true;
    QTest::newRow("folder chosen")
        << Act([](TaskAddViewModel& m) { m.chooseSavePath("/y"); }) << true;
    QTest::newRow("links typed") << Act([](TaskAddViewModel& m) { m.setLinks("magnet:"); }) << true;
    QTest::newRow("links pasted") << Act([](TaskAddViewModel& m) { m.pasteText("magnet:"); })
                                  << true;
    QTest::newRow("switch") << Act([](TaskAddViewModel& m) { m.setPaused(true); }) << true;
    QTest::newRow("category") << Act([](TaskAddViewModel& m) { m.chooseCategory("tv"); }) << true;
    QTest::newRow("drag") << Act([](TaskAddViewModel& m) { m.dragSplit(3); }) << true;
  }
  void changedFieldsMakeTheSheetDirty() {
    QFETCH(std::function<void(TaskAddViewModel&)>, act);
    QFETCH(bool, dirty);
    Rig rig;
    // Two enabled servers keep load from choosing one, so every row starts from the same explicit
    // choice of server a.
    rig.ctl.nasList = {server("a", NasType::qb), server("b", NasType::qb)};
    rig.ctl.nasList[1].tmp->defaultSavePath = "/srv";
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.load("magnet:?xt=1");
    sheet.chooseServer(0);
    act(sheet);
    QCOMPARE(sheet.dirty(), dirty);
  }

  void submitRunsOnce() {
    Rig rig;
    rig.serve(server("nas", NasType::aria2));
    TaskAddViewModel sheet(&rig.ctl, nullptr);
    sheet.load("l1\nl2");
    sheet.setFolder("/dl");
    QSignalSpy submitted(&sheet, &TaskAddViewModel::submitted);
    sheet.submit();
    QVERIFY(sheet.submitting() && !sheet.canSubmit());
    // A second call while the first is under way must be ignored; otherwise the links would be
    // added twice.
    sheet.submit();
    QTRY_COMPARE(submitted.size(), 1);
    QCOMPARE(submitted.first().first().toInt(), 2);
    // Leaves time for a second signal to arrive before the count is checked again. Two links give
    // two missions, where a repeated submission would give four.
    QTest::qWait(50);
    QCOMPARE(submitted.size(), 1);
    QCOMPARE(rig.missions().size(), 2);
  }
};

QTEST_MAIN(TestTaskAddSheet)
#include "tst_task_add_sheet.moc"
