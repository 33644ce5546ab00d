// The commands of the task detail tabs carried out by the real workers on Transmission and
// qBittorrent, each result read back from the daemon: rename, tags, category, move with and
// without a verification, pause and start, file priorities, trackers added, edited and
// removed, and a removal with the data.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_worker.h"
#include "data_model/task_detail.h"
#include "fake_dialogs.h"
#include "isolate/reply_document.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "view/task/task_detail/task_detail_base_model.h"
#include "view/task/task_detail/task_files_model.h"
#include "view/task/task_detail/task_trackers_model.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

namespace {

// Keeps the event loop running while it polls, so network replies and timers are still served. The
// condition is evaluated many times and may itself send requests; false means that it did not hold
// within ms.
bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
  return QTest::qWaitFor(condition, ms);
}

// Answers every sheet opened by name with the next value.
struct SheetAnswers {
  // Used up from the front, one value per sheet opened, so a test must list them in the order in
  // which its taps open sheets.
  QList<std::optional<QVariant>> values;
  // The returned function holds a pointer to this object, which must therefore outlive every model
  // that was given the opener.
  auto opener() {
    return [this](const QString&, const QVariantMap&,
                  std::function<void(std::optional<QVariant>)> answer) {
      // Answers before the opener returns, so no test has to close a sheet itself. With no value
      // left, the sheet is answered with nullopt.
      answer(values.isEmpty() ? std::nullopt : values.takeFirst());
    };
  }
};

}  // namespace

// The slots build on each other and depend on their order of declaration: rename() gives the name
// that moveWithAndWithoutRecheck() looks for on disk, and removeWithData() expects the file tree
// in the place where that move left it. Each one triggers a command through a model, then waits
// until d, which asks the daemon directly, reports the result.
class TestDetailTabsDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  // Holds pointers to prefs and store, which are declared before it and so are destroyed after it.
  // It stays null until initTestCase() has got past the fixture checks.
  std::unique_ptr<TaskCtlProvider> ctl;
  FakeDialogs dialogs;
  RecordingSnacks snacks;
  SheetAnswers sheets;
  TestTorrent trTorrent, qbTorrent;

  // The task as the state object lists it, with the given files and trackers.
  std::optional<TaskModel> listed(const QString& server, const QString& hash) {
    // Returns a copy of the task, a snapshot that later polls do not update. An unknown server
    // simply has an empty list.
    for (const TaskPtr& t : ctl->tasksByNas.value(server)) {
      if (t->hash == hash) return *t;
    }
    return std::nullopt;
  }
  TaskModel task(const QString& server, const QString& hash) {
    std::optional<TaskModel> t;
    (void)waitFor([&] { return (t = listed(server, hash)).has_value(); });
    // QVERIFY cannot be used in a function that returns a value, and there is no sensible task to
    // return, so a task that never appears ends the whole run.
    if (!t) qFatal("task %s not listed", qPrintable(hash));
    return *t;
  }
  QJsonObject trGet(const QJsonArray& fields) { return d.trTorrent(trTorrent.infoHash, fields); }
  // A reply that is not a JSON array gives an empty one, so waiting callers just keep polling.
  QJsonArray qbList(const char* path) {
    return QJsonDocument::fromJson(d.qbPost(path, "hash=" + qbTorrent.infoHash.toUtf8()).body)
        .array();
  }
  // Trackers as a detail reply would give them, read from the daemon.
  QList<TrackerModel> trTrackers() {
    QList<TrackerModel> out;
    for (const QJsonValue& v : trGet({"trackerStats"}).value("trackerStats").toArray()) {
      TrackerModel t;
      // Transmission addresses a tracker by this id when it is edited or removed, while
      // qBittorrent goes by the URL, so qbTrackers() leaves the id unset.
      t.id = v.toObject().value("id").toInteger();
      t.announce = v.toObject().value("announce").toString();
      out << t;
    }
    return out;
  }
  QList<TrackerModel> qbTrackers() {
    QList<TrackerModel> out;
    for (const QJsonValue& v : qbList("/api/v2/torrents/trackers")) {
      TrackerModel t;
      t.announce = v.toObject().value("url").toString();
      // qBittorrent lists its peer sources among the trackers, as "** [DHT] **" and the like. They
      // are not announce URLs and are left out.
      if (!t.announce.startsWith("**")) out << t;
    }
    return out;
  }
  // Makes a new model for each command from the given snapshot. The test object is its parent, so
  // the model stays alive after the calling statement, while its command is still under way.
  TaskDetailBaseModel* base(const TaskModel& t) {
    auto* model = new TaskDetailBaseModel(ctl.get(), this);
    model->setSheetOpener(sheets.opener());
    model->setTaskModel(t);
    return model;
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_FIXTURE(tr, "transmission");
    MORVIK_REQUIRE_FIXTURE(qb, "qbittorrent");
    d.tr = tr;
    d.qb = qb;
    QVERIFY(tmp.isValid());
    TorrentOptions options;
    // filePriorities() relies on there being exactly three files.
    options.fileSizes = {64 * 1024, 64 * 1024, 64 * 1024};
    trTorrent = makeSeedingTorrent(tr, tmp.path(), "detail-tr", options);
    qbTorrent = makeSeedingTorrent(qb, tmp.path(), "detail-qb", options);
    QVERIFY2(trTorrent.ok(), qPrintable(trTorrent.error));
    QVERIFY2(qbTorrent.ok(), qPrintable(qbTorrent.error));
    QCOMPARE(d.trAddTorrent(trTorrent), "success");
    QCOMPARE(d.qbAddTorrent(qbTorrent).status, 200);
    // qBittorrent refuses to assign a category that does not exist, so "films" has to be created
    // before category() chooses it.
    d.qbPost("/api/v2/torrents/createCategory", "category=films&savePath=");

    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->dialogs = &dialogs;
    ctl->snackPresenter = &snacks;
    // Polls every second, so that waits for the program's own task list stay well within the limit
    // of waitFor().
    ctl->globalConfig.refresh.duration = 1;
    ctl->nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb)};
    Worker::callWorker(*ctl);
    QVERIFY(waitFor([&] {
      return std::all_of(ctl->nasList.begin(), ctl->nasList.end(),
                         [](const NasModel& n) { return n.tmp->loggedIn; });
    }));
    // The returned task is dropped; the call only waits until the first poll has listed it.
    task("tr", trTorrent.infoHash);
    task("qb", qbTorrent.infoHash);
    // 6 is Transmission's status for seeding. Both daemons must have finished checking the data
    // before the tests start to change the torrents.
    QVERIFY(waitFor([&] { return d.trStatus(trTorrent.infoHash) == 6; }));
    // A complete torrent without peers is "stalledUP"; the suffix tells it from downloading states
    // such as "stalledDL".
    QVERIFY(waitFor([&] { return d.qbState(qbTorrent.infoHash).endsWith("UP"); }));
  }

  void cleanupTestCase() {
    // Qt Test runs this slot even when initTestCase() was left early, in which case there are no
    // workers to stop.
    if (ctl) Worker::stopAllWorkers(*ctl);
  }

  void rename() {
    // The first value answers the Transmission sheet and the second the qBittorrent one, following
    // the order of the two taps.
    sheets.values = {QVariant("renamed-tr"), QVariant("renamed-qb")};
    base(task("tr", trTorrent.infoHash))->tap("name");
    base(task("qb", qbTorrent.infoHash))->tap("name");
    QVERIFY(waitFor([&] { return trGet({"name"}).value("name").toString() == "renamed-tr"; }));
    QVERIFY(waitFor(
        [&] { return d.qbTorrent(qbTorrent.infoHash).value("name").toString() == "renamed-qb"; }));
  }

  void tags() {
    sheets.values = {QVariant(QStringList{"keep", "linux"})};
    base(task("tr", trTorrent.infoHash))->tap("tags");
    QVERIFY(waitFor([&] {
      // The array comparison also covers the order of the labels.
      return trGet({"labels"}).value("labels").toArray() == QJsonArray({"keep", "linux"});
    }));

    d.qbPost("/api/v2/torrents/addTags", "hashes=" + qbTorrent.infoHash.toUtf8() + "&tags=a,b");
    // The model below is made from the listed task, so the tags set directly on the daemon must
    // have arrived there first.
    QVERIFY(waitFor([&] { return task("qb", qbTorrent.infoHash).tags.size() == 2; }));
    sheets.values = {QVariant(QStringList{"b", "c"})};
    base(task("qb", qbTorrent.infoHash))->tap("tags");
    // Going from a,b to b,c needs both a removal and an addition. qBittorrent returns its tags as
    // one string joined by a comma and a space.
    QVERIFY(waitFor(
        [&] { return d.qbTorrent(qbTorrent.infoHash).value("tags").toString() == "b, c"; }));
  }

  void category() {
    base(task("qb", qbTorrent.infoHash))->tap("category");
    QCOMPARE(dialogs.opened.last().sheet, "ChangeCatetgoryCard");
    // Answers the dialog that the tap opened, as if the user had picked "films".
    dialogs.close<QString>(QString("films"));
    QVERIFY(waitFor(
        [&] { return d.qbTorrent(qbTorrent.infoHash).value("category").toString() == "films"; }));
  }

  void moveWithAndWithoutRecheck() {
    const QString trTarget = QDir(d.tr.downloadDir).filePath("moved-tr");
    const QString qbTarget = QDir(d.qb.downloadDir).filePath("moved-qb");
    base(task("tr", trTorrent.infoHash))->tap("downloadDir");
    dialogs.close<LocationChoice>(LocationChoice{trTarget, true, false});
    QVERIFY(waitFor(
        [&] { return trGet({"downloadDir"}).value("downloadDir").toString() == trTarget; }));
    // The daemon's reported directory alone does not show that the data has arrived, so the disk
    // is checked as well. The folder carries the new name because the earlier rename also applied
    // to the files.
    QVERIFY(waitFor([&] { return QFileInfo::exists(trTarget + "/renamed-tr"); }));

    // Drops the messages of earlier commands, so that the count below covers this move only.
    snacks.shown.clear();
    base(task("qb", qbTorrent.infoHash))->tap("downloadDir");
    dialogs.close<LocationChoice>(LocationChoice{qbTarget, true, true});
    QVERIFY(waitFor([&] {
      // cleanPath() removes a trailing slash, so "/data/moved-qb/" and "/data/moved-qb" compare
      // equal.
      return QDir::cleanPath(d.qbTorrent(qbTorrent.infoHash).value("save_path").toString()) ==
             qbTarget;
    }));
    // Both commands answered: the move and the verification after it.
    QVERIFY(waitFor([&] { return snacks.shown.size() >= 2; }));
    for (const auto& s : snacks.shown) QVERIFY2(!s.options.red, qPrintable(s.message));
    // After the verification the torrent must still count as complete, which shows that
    // qBittorrent found the data in its new place.
    QVERIFY(waitFor([&] { return d.qbState(qbTorrent.infoHash).endsWith("UP"); }));
  }

  void pauseAndStart() {
    base(task("tr", trTorrent.infoHash))->tap("status");
    QVERIFY(waitFor([&] { return d.trStatus(trTorrent.infoHash) == 0; }));
    // The daemon stops before the program's list shows it. The same tap both pauses and starts,
    // and the next one works on a new snapshot, so it has to wait until that snapshot says paused.
    QVERIFY(waitFor([&] {
      return task("tr", trTorrent.infoHash).status == TorrentStatus::paused ||
             task("tr", trTorrent.infoHash).status == TorrentStatus::pausedUP ||
             task("tr", trTorrent.infoHash).status == TorrentStatus::pausedDL;
    }));
    base(task("tr", trTorrent.infoHash))->tap("status");
    // Accepts whatever follows a start, since the torrent may be queued or checked before it seeds
    // again.
    QVERIFY(waitFor([&] { return d.trStatus(trTorrent.infoHash) != 0; }));

    base(task("qb", qbTorrent.infoHash))->tap("status");
    QVERIFY(waitFor([&] { return qbStoppedState(d.qbState(qbTorrent.infoHash)); }));
    QVERIFY(waitFor([&] {
      return QString(torrentStatusNames.names[int(task("qb", qbTorrent.infoHash).status)])
          .startsWith("paused");
    }));
    base(task("qb", qbTorrent.infoHash))->tap("status");
    QVERIFY(waitFor([&] { return !qbStoppedState(d.qbState(qbTorrent.infoHash)); }));
  }

  void filePriorities() {
    TaskModel t = task("tr", trTorrent.infoHash);
    // Replaces the file list with entries for indexes 0 to 2, so the test does not need a detail
    // reply to fill the model.
    t.files.clear();
    for (int i = 0; i < 3; ++i) t.files.append(FileStatModel{i, QString("file%1.bin").arg(i + 1)});
    TaskFilesModel trFiles(ctl.get(), nullptr);
    trFiles.setTaskModel(t);
    // toggle() marks rows and choosePriority() applies to the marked ones. The expected result
    // also shows that the marks are gone afterwards: files 0 and 2 stay wanted although file 1 is
    // then deselected.
    trFiles.toggle(0);
    trFiles.toggle(2);
    trFiles.choosePriority(int(Priority::low));
    trFiles.toggle(1);
    trFiles.choosePriority(int(Priority::unSelected));
    QVERIFY(waitFor([&] {
      const QJsonArray stats = trGet({"fileStats"}).value("fileStats").toArray();
      // Transmission keeps two values per file: low is priority -1, while a deselected file has
      // wanted set to false.
      return stats.size() == 3 && stats[0].toObject().value("priority").toInt() == -1 &&
             stats[2].toObject().value("priority").toInt() == -1 &&
             stats[0].toObject().value("wanted").toBool() &&
             !stats[1].toObject().value("wanted").toBool();
    }));

    // qBittorrent's own levels: a fresh file is at 1, which reads as normal; high is sent as
    // 6, normal as 1, and each reads back as chosen.
    const auto qbPriorities = [&] {
      // Reads the reply through the program's own parser, so the mapping from qBittorrent's levels
      // is tested too. A reply that cannot be parsed gives an empty list, which matches none of
      // the expectations.
      const ReplyDocumentPtr doc = ReplyDocument::parse(
          d.qbPost("/api/v2/torrents/files", "hash=" + qbTorrent.infoHash.toUtf8()).body);
      QList<Priority> out;
      if (doc) {
        for (const FileStatModel& f : TaskDetail::qbFiles(doc->root())) out << f.priority;
      }
      return out;
    };
    QCOMPARE(qbPriorities(),
             (QList<Priority>{Priority::normal, Priority::normal, Priority::normal}));
    TaskModel q = task("qb", qbTorrent.infoHash);
    q.files = t.files;
    TaskFilesModel qbFiles(ctl.get(), nullptr);
    qbFiles.setTaskModel(q);
    qbFiles.toggle(1);
    qbFiles.choosePriority(int(Priority::high));
    qbFiles.toggle(2);
    qbFiles.choosePriority(int(Priority::unSelected));
    // Checks the raw numbers held by the daemon: 6 for high, 0 for a deselected file, and 1 for
    // the file that was not touched.
    QVERIFY(waitFor([&] {
      const QJsonArray files = qbList("/api/v2/torrents/files");
      return files.size() == 3 && files[1].toObject().value("priority").toInt() == 6 &&
             files[2].toObject().value("priority").toInt() == 0 &&
             files[0].toObject().value("priority").toInt() == 1;
    }));
    QCOMPARE(qbPriorities(),
             (QList<Priority>{Priority::normal, Priority::high, Priority::unSelected}));
    // Marks both changed files and sets them back together, which also shows that a deselected
    // file can be selected again.
    qbFiles.toggle(1);
    qbFiles.toggle(2);
    qbFiles.choosePriority(int(Priority::normal));
    QVERIFY(waitFor([&] {
      return qbPriorities() ==
             QList<Priority>{Priority::normal, Priority::normal, Priority::normal};
    }));
    // The daemon's maximal level reads as high.
    d.qbPost("/api/v2/torrents/filePrio",
             "hash=" + qbTorrent.infoHash.toUtf8() + "&id=0&priority=7");
    // value(0) gives a default instead of failing on an empty list, so a failed request only leads
    // to another try.
    QVERIFY(waitFor([&] { return qbPriorities().value(0) == Priority::high; }));
  }

  void trackersAddedEditedRemoved() {
    const QString added1 = closedTracker("/added-one");
    const QString added2 = closedTracker("/added-two");
    const QString edited = closedTracker("/edited");
    for (const QString& server : {QStringLiteral("tr"), QStringLiteral("qb")}) {
      const bool isTr = server == "tr";
      const QString hash = isTr ? trTorrent.infoHash : qbTorrent.infoHash;
      const auto trackers = [&] { return isTr ? trTrackers() : qbTrackers(); };
      // Asks the daemon again on each call, so the waits below see its current trackers and not
      // those held by the model.
      const auto announces = [&] {
        QStringList out;
        for (const TrackerModel& t : trackers()) out << t.announce;
        return out;
      };
      TaskTrackersModel model(ctl.get(), nullptr);
      model.setSheetOpener(sheets.opener());
      TaskModel t = task(server, hash);
      t.trackers = trackers();
      model.setTaskModel(t);

      // One sheet answer carries both URLs, separated by a line break, and must result in two
      // trackers.
      sheets.values = {QVariant(QVariantMap{{"addTrackers", added1 + "\n" + added2}})};
      model.add();
      QVERIFY2(waitFor([&] { return announces().contains(added2); }), qPrintable(server));

      // The model works on the list it was given, so it is refreshed after each change. Otherwise
      // its rows, and the ids that Transmission gave to the new trackers, would be out of date.
      t.trackers = trackers();
      model.setTaskModel(t);
      const int row = int(announces().indexOf(added1));
      // indexOf() gives -1 for a tracker that is absent, which must not reach edit() as a row.
      QVERIFY(row >= 0);
      sheets.values = {QVariant(QVariantMap{{"editedTracker", edited}})};
      model.edit(row);
      QVERIFY2(
          waitFor([&] { return announces().contains(edited) && !announces().contains(added1); }),
          qPrintable(announces().join(' ')));

      t.trackers = trackers();
      model.setTaskModel(t);
      // Removal goes through the same sheet as editing; the key in the answer decides which of the
      // two is carried out.
      sheets.values = {QVariant(QVariantMap{{"remove", true}})};
      model.edit(int(announces().indexOf(added2)));
      QVERIFY2(waitFor([&] { return !announces().contains(added2); }),
               qPrintable(announces().join(' ')));
      QVERIFY(announces().contains(edited));
    }
  }

  void removeWithData() {
    const QString trData = QDir(d.tr.downloadDir).filePath("moved-tr/renamed-tr");
    // Without this check, a wrong path would make the later wait for the data to disappear succeed
    // at once.
    QVERIFY(QFileInfo::exists(trData));
    auto* model = base(task("tr", trTorrent.infoHash));
    // Connected before the tap, because the close request is expected as soon as the dialog is
    // answered and is counted without waiting.
    QSignalSpy closed(model, &TaskDetailBaseModel::closeRequested);
    model->tap("hash");
    dialogs.close<RemoveChoice>(RemoveChoice{true, true});
    QCOMPARE(closed.count(), 1);
    // -1 stands for a torrent that Transmission no longer lists. The files are waited for
    // separately, since they may disappear later than the entry.
    QVERIFY(waitFor([&] { return d.trStatus(trTorrent.infoHash) == -1; }));
    QVERIFY(waitFor([&] { return !QFileInfo::exists(trData); }));

    base(task("qb", qbTorrent.infoHash))->tap("hash");
    dialogs.close<RemoveChoice>(RemoveChoice{true, true});
    QVERIFY(waitFor([&] { return d.qbTorrent(qbTorrent.infoHash).isEmpty(); }));
  }
};

QTEST_MAIN(TestDetailTabsDaemons)
#include "tst_detail_tabs_daemons.moc"
