// Batch actions of edit mode carried out by the real workers and clients on Transmission,
// qBittorrent and aria2 at once, each result read back from the daemons themselves.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data/taskctl_worker.h"
#include "data_model/selected_task.h"
#include "data_model/selection_key.h"
#include "fake_dialogs.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

namespace {

// One test torrent on one daemon.
struct Placed {
  QString server;  // the server's uuid in the state object
  TestTorrent torrent;
  QString gid;  // aria2 only
};

// Polls while the event loop runs, which the workers need to make progress. False means the
// condition still did not hold after `ms`.
bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
  return QTest::qWaitFor(condition, ms);
}

}  // namespace

// Drives the state object without a window: FakeDialogs takes the place of the cards and is
// answered by the test, RecordingSnacks keeps the notices. The slots depend on their order. List
// `a` gets the limits, is moved and then removed with its data kept; list `b` gets the category,
// is damaged, announced and at last removed with its data.
class TestBatchDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  QString movedTo;  // the folder the data was moved to, for the removal after the move
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  std::unique_ptr<TaskCtlProvider> ctl;
  FakeDialogs dialogs;
  RecordingSnacks snacks;
  // A and B on each daemon, in the order tr, qb, aria2.
  QList<Placed> a, b;

  // Matches by info hash, for aria2 too. A server that has no list yet simply yields false.
  bool listed(const Placed& p) const {
    for (const TaskPtr& t : ctl->tasksByNas.value(p.server)) {
      if (t->hash == p.torrent.infoHash) return true;
    }
    return false;
  }

  // Enters edit mode and selects the given tasks, once every one of them is in its list; the
  // names of those that never showed up.
  QString select(const QList<Placed>& tasks) {
    // setEditMode toggles, so a mode left on by an earlier step is switched off here before the
    // call below switches it on.
    if (ctl->editMode) ctl->setEditMode();
    // Worked out anew at each poll. An entry reads like "qb: batch-qb-a", and an empty string
    // means that every task is listed.
    const auto missing = [&] {
      QStringList out;
      for (const Placed& p : tasks) {
        if (!listed(p)) out.append(p.server + ": " + p.torrent.name);
      }
      return out.join(", ");
    };
    if (!waitFor([&] { return missing().isEmpty(); })) return missing();
    ctl->setEditMode();
    QList<SelectedTask> chosen;
    for (const Placed& p : tasks) {
      for (const TaskPtr& t : ctl->tasksByNas.value(p.server)) {
        if (t->hash == p.torrent.infoHash) chosen.append(selectedTaskOf(*t));
      }
    }
    ctl->editModeSelect(chosen);
    // Empty stands for success, so callers compare with QString() and a failure prints the names
    // of the missing tasks.
    return {};
  }
  QList<Placed> all() const { return a + b; }

  Placed place(const DaemonFixture& fx, const QString& server, const QString& name) {
    Placed p;
    p.server = server;
    TorrentOptions options;
    // 256 KiB, four times the 64 KiB that verify() overwrites, so the damage leaves part of the
    // data intact.
    options.fileSizes = {256 * 1024};
    p.torrent = makeSeedingTorrent(fx, tmp.path(), name, options);
    if (!p.torrent.ok()) return p;
    if (server == "tr") {
      d.trAddTorrent(p.torrent);
    } else if (server == "qb") {
      d.qbAddTorrent(p.torrent);
    } else {
      // aria2 is asked by gid from here on, the other two by info hash. An empty gid means the
      // download was not added.
      p.gid = d.ariaAddTorrent(p.torrent, fx.downloadDir);
    }
    return p;
  }

  // The numeric status as text: "0" is stopped and "6" is seeding.
  QString trStatus(const Placed& p) { return QString::number(d.trStatus(p.torrent.infoHash)); }
  QString qbState(const Placed& p) { return d.qbState(p.torrent.infoHash); }
  QString ariaState(const Placed& p) { return d.ariaState(p.gid); }
  // No longer downloading or seeding: a removed seeding task reads "complete", one still
  // downloading "removed"; aria2 may also have forgotten it.
  bool ariaGone(const Placed& p) {
    const QJsonObject status = d.ariaStatus(p.gid);
    const QString state = status.value("status").toString();
    // A gid that aria2 no longer knows brings back an error object instead of a status, and that
    // object is recognised by its "code".
    return state == "removed" || state == "complete" || status.contains("code");
  }

  QStringList snackTexts() const {
    QStringList out;
    for (const auto& s : snacks.shown) {
      // A notice with a title is flattened to "title | message | detail", one without to its
      // message alone. The tests search the joined text, so they need not know which part carries
      // the words.
      out.append(s.options.title.isEmpty()
                     ? s.message
                     : s.options.title + " | " + s.message + " | " + s.options.detail);
    }
    return out;
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    QVERIFY(tmp.isValid());
    // Each round appends in the order tr, qb, ar. The tests count on it when they use index 0, 1
    // and 2 of either list.
    for (const QString& letter : {QStringLiteral("a"), QStringLiteral("b")}) {
      QList<Placed>& list = letter == "a" ? a : b;
      list.append(place(tr, "tr", "batch-tr-" + letter));
      list.append(place(qb, "qb", "batch-qb-" + letter));
      list.append(place(ar, "ar", "batch-ar-" + letter));
    }
    for (const Placed& p : all()) QVERIFY2(p.torrent.ok(), qPrintable(p.torrent.error));
    for (const Placed& p : all()) {
      if (p.server == "ar") QVERIFY2(!p.gid.isEmpty(), "aria2 did not add the torrent");
    }

    // Created only after all torrents are in place; until then ctl is null, which cleanupTestCase
    // checks for.
    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->dialogs = &dialogs;
    ctl->snackPresenter = &snacks;
    ctl->globalConfig.refresh.duration = 1;
    ctl->nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                    serverFor(ar, "ar", NasType::aria2)};
    // Needs nasList, the dialogs and the snack presenter to be set already, since the workers run
    // on this state from here on.
    Worker::callWorker(*ctl);
    QVERIFY(waitFor([&] {
      return std::all_of(ctl->nasList.begin(), ctl->nasList.end(),
                         [](const NasModel& n) { return n.tmp->loggedIn; });
    }));
    for (const Placed& p : all()) {
      QVERIFY2(waitFor([&] { return listed(p); }), qPrintable(p.server + ": " + p.torrent.name));
    }
    // Seeding once the daemons have checked the data that is already there.
    QVERIFY(waitFor([&] {
      // Only Transmission's task in `a` is really checked; for the other servers the predicate is
      // true at once.
      return std::all_of(a.begin(), a.end(),
                         [&](const Placed& p) { return p.server != "tr" || trStatus(p) == "6"; });
    }));
  }

  void cleanupTestCase() {
    if (ctl) Worker::stopAllWorkers(*ctl);
  }

  void pauseAndStart() {
    QCOMPARE(select(all()), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::pause);
    // Edit mode ends as soon as the action is started, not when the daemons have answered. That is
    // why each action in these tests has its own select().
    QVERIFY(!ctl->editMode);
    for (const Placed& p : all()) {
      if (p.server == "tr") QVERIFY(waitFor([&] { return trStatus(p) == "0"; }));
      if (p.server == "qb") QVERIFY(waitFor([&] { return qbStoppedState(qbState(p)); }));
      if (p.server == "ar") QVERIFY(waitFor([&] { return ariaState(p) == "paused"; }));
    }
    QCOMPARE(select(all()), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::start);
    for (const Placed& p : all()) {
      // Anything but stopped will do, because a started torrent may pass through checking or
      // waiting before it seeds.
      if (p.server == "tr") QVERIFY(waitFor([&] { return trStatus(p) != "0"; }));
      if (p.server == "qb") QVERIFY(waitFor([&] { return !qbStoppedState(qbState(p)); }));
      if (p.server == "ar") QVERIFY(waitFor([&] { return ariaState(p) == "active"; }));
    }
  }

  void speedLimit() {
    QCOMPARE(select(a), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::speedLimit);
    // Answers the dialog that the action has just opened. Transmission keeps 100 and 50 as they
    // are; qBittorrent and aria2 get bytes, 100 * 1024 = 102400 and 50 * 1024 = 51200.
    dialogs.close<SpeedLimitChoice>(SpeedLimitChoice{100, 50});
    QVERIFY(waitFor([&] {
      const QJsonObject t = d.trTorrent(a[0].torrent.infoHash, {"downloadLimit", "downloadLimited",
                                                                "uploadLimit", "uploadLimited"});
      return t.value("downloadLimit").toInt() == 100 && t.value("downloadLimited").toBool() &&
             t.value("uploadLimit").toInt() == 50 && t.value("uploadLimited").toBool();
    }));
    QVERIFY(waitFor([&] {
      const QJsonObject t = d.qbTorrent(a[1].torrent.infoHash);
      return t.value("dl_limit").toInt() == 102400 && t.value("up_limit").toInt() == 51200;
    }));
    QVERIFY(waitFor([&] {
      const QJsonObject o = d.ariaOption(a[2].gid);
      return o.value("max-download-limit").toString() == "102400" &&
             o.value("max-upload-limit").toString() == "51200";
    }));
  }

  void changeLocation() {
    // aria2 moves only downloads that are paused.
    QCOMPARE(select(a), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::pause);
    QVERIFY(waitFor([&] { return ariaState(a[2]) == "paused"; }));
    // Kept in the member because removeKeepingData() later looks for the files in this folder.
    movedTo = sharedFolder(d.tr, "moved");
    const QString target = movedTo;
    QVERIFY(!target.isEmpty());
    QCOMPARE(select(a), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::changeLocation);
    dialogs.close<LocationChoice>(LocationChoice{target, true, false});
    QVERIFY(waitFor([&] {
      return d.trTorrent(a[0].torrent.infoHash, {"downloadDir"}).value("downloadDir").toString() ==
             target;
    }));
    QVERIFY(waitFor([&] {
      // cleanPath takes off a trailing slash, so that only the folder itself is compared.
      return QDir::cleanPath(d.qbTorrent(a[1].torrent.infoHash).value("save_path").toString()) ==
             target;
    }));
    QVERIFY(waitFor([&] { return d.ariaOption(a[2].gid).value("dir").toString() == target; }));
    // The daemons may report the new folder before the files have arrived, so the files are waited
    // for separately.
    QVERIFY(waitFor([&] { return QFile::exists(target + "/" + a[0].torrent.name); }));
    QVERIFY(waitFor([&] { return QFile::exists(target + "/" + a[1].torrent.name); }));
  }

  void setCategory() {
    const QString name = "batch-" + uniqueSuffix();
    QCOMPARE(d.qbPost("/api/v2/torrents/createCategory", "category=" + name.toUtf8()).status, 200);
    QCOMPARE(select(b), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::setCategory);
    // The dialog is opened for the first server of the selection, and `b` starts with
    // Transmission's task. The name is handed in directly, so it need not be among the categories
    // that server offers.
    QCOMPARE(dialogs.opened.last().nas->uuid, "tr");
    dialogs.close<QString>(name);
    QVERIFY(waitFor(
        [&] { return d.qbTorrent(b[1].torrent.infoHash).value("category").toString() == name; }));
    // aria2 refuses. Transmission 4 (rpc-version 17 on) keeps the category as the task's group;
    // 3 has no groups: it answers with success and keeps none.
    QVERIFY(waitFor(
        [&] { return snackTexts().join('\n').contains("AR can't do this action: setCategory."); }));
    // A missing rpc-version reads as 0 and so takes the branch for the older daemon.
    if (d.trCall("session-get").value("arguments").toObject().value("rpc-version").toInt() >= 17) {
      QVERIFY(waitFor([&] {
        return d.trTorrent(b[0].torrent.infoHash, {"group"}).value("group").toString() == name;
      }));
    } else {
      // The older daemon is expected to answer the unknown field with the number 0; a missing key
      // or an empty string would fail here.
      QCOMPARE(d.trTorrent(b[0].torrent.infoHash, {"group"}).value("group"), QJsonValue(0));
    }
  }

  // A verify after the data was damaged finds it incomplete.
  void verify() {
    for (const Placed& p : b) {
      if (p.server == "ar") continue;  // aria2 cannot verify; its task stays whole
      QFile f(p.torrent.dataPath);
      // ReadWrite opens the file without truncating it, so its size stays at 256 KiB and only the
      // first 64 KiB change. The file is closed at the end of each round, which puts the bytes on
      // disk before the verify starts.
      QVERIFY(f.open(QIODevice::ReadWrite));
      f.write(QByteArray(64 * 1024, 'x'));
    }
    QCOMPARE(select(b), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::reverify);
    QVERIFY(waitFor([&] {
      // The default of 1 makes a missing value count as complete, so a failed query cannot pass
      // for found damage.
      return d.trTorrent(b[0].torrent.infoHash, {"percentDone"}).value("percentDone").toDouble(1) <
             1;
    }));
    QVERIFY(waitFor(
        [&] { return d.qbTorrent(b[1].torrent.infoHash).value("progress").toDouble(1) < 1; }));
    QVERIFY(waitFor([&] {
      return snackTexts().join('\n').contains("AR can't do this action: torrentReverify.");
    }));
  }

  // Transmission takes a manual announce only two minutes after the last one; until then it
  // answers with success and does nothing. The test waits for that moment.
  void reannounce() {
    const Placed& trTask = b[0];
    struct Announce {
      qint64 last = 0;
      qint64 next = 0;
    };
    // Reads the first tracker only. Without any tracker data both times are 0, which the wait
    // below takes as not announced yet.
    const auto announce = [&] {
      const QJsonObject stats = d.trTorrent(trTask.torrent.infoHash, {"trackerStats"})
                                    .value("trackerStats")
                                    .toArray()
                                    .first()
                                    .toObject();
      return Announce{qint64(stats.value("lastAnnounceTime").toDouble()),
                      qint64(stats.value("nextAnnounceTime").toDouble())};
    };
    // Whole seconds since the epoch, the same unit as the announce times.
    const auto now = [] { return QDateTime::currentSecsSinceEpoch(); };
    QVERIFY(waitFor([&] { return announce().last > 0; }));
    QVERIFY(waitFor(
        [&] {
          const Announce a = announce();
          // With a last announce at 1000 this holds from 1122 on, two seconds past the limit. The
          // next scheduled one must also be more than 10 seconds away; if it is closer, it takes
          // place, moves `last` forward and the wait starts over.
          return now() - a.last >= 122 && a.next - now() > 10;
        },
        200000));
    const Announce before = announce();
    // Drops the notices of earlier actions, whose "QB: SUCCESS" would otherwise satisfy the check
    // below.
    snacks.shown.clear();
    QCOMPARE(select(b), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::reannounce);
    // 8 seconds is less than the 10 kept free of a scheduled announce, so a newer time can only
    // come from the manual one.
    QVERIFY(waitFor([&] { return announce().last > before.last; }, 8000));
    QVERIFY(waitFor([&] { return snackTexts().join('\n').contains("QB: SUCCESS"); }));
    // aria2 has no such operation and says so.
    QVERIFY(waitFor([&] {
      return snackTexts().join('\n').contains("AR can't do this action: torrentReannounce.");
    }));
  }

  void removeKeepingData() {
    QCOMPARE(select(a), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::remove);
    // One task on each of the three daemons. The cast is there because QCOMPARE wants both sides
    // to have the same type.
    QCOMPARE(dialogs.opened.last().count, qint64(3));
    dialogs.close<RemoveChoice>(RemoveChoice{true, false});
    QVERIFY(waitFor([&] { return d.trTorrent(a[0].torrent.infoHash, {"id"}).isEmpty(); }));
    QVERIFY(waitFor([&] { return d.qbTorrent(a[1].torrent.infoHash).isEmpty(); }));
    QVERIFY(waitFor([&] { return ariaGone(a[2]); }));
    // Filled by changeLocation(), so this test cannot be run on its own.
    QVERIFY(!movedTo.isEmpty());
    // Checked at the moved place and only after both daemons have dropped their tasks, when a
    // deletion would have been asked for already.
    QVERIFY(QFile::exists(movedTo + "/" + a[0].torrent.name));
    QVERIFY(QFile::exists(movedTo + "/" + a[1].torrent.name));
  }

  void removeWithData() {
    QCOMPARE(select(b), QString());
    GetIdsByHashes::batchAction(*ctl, BatchAction::remove);
    // Differs from removeKeepingData() in the second flag, which has the data deleted too.
    dialogs.close<RemoveChoice>(RemoveChoice{true, true});
    QVERIFY(waitFor([&] { return d.trTorrent(b[0].torrent.infoHash, {"id"}).isEmpty(); }));
    QVERIFY(waitFor([&] { return d.qbTorrent(b[1].torrent.infoHash).isEmpty(); }));
    QVERIFY(waitFor([&] { return ariaGone(b[2]); }));
    // `b` was never moved, so its data is still at dataPath. A daemon may drop the task before its
    // file is gone, hence the wait.
    QVERIFY(waitFor([&] { return !QFile::exists(b[0].torrent.dataPath); }));
    QVERIFY(waitFor([&] { return !QFile::exists(b[1].torrent.dataPath); }));
    // aria2 never deletes files.
    QVERIFY(QFile::exists(b[2].torrent.dataPath));
  }
};

// No window is opened here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestBatchDaemons)
#include "tst_batch_daemons.moc"
