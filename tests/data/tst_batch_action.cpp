// Batch actions over the selection, with fake sheets and probes standing in for worker inboxes.
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "probe_servers.h"

#include <QSet>
#include <QtTest>

namespace {

using Sent = SentMission;

// Three servers of different kinds with tasks, and a way to play their workers' replies by hand,
// so that a test decides when and how each command ends.
struct Rig : ProbeRig {
  Rig() {
    // The id forms differ by kind: numbers for tr, the hash itself for qb, and for ar a gid unlike
    // the hash, which shows whether hashes were really turned into ids.
    ctl.tasksByNas.insert("tr",
                          {probeTask("tr", "t1", qint64(1)), probeTask("tr", "t2", qint64(2))});
    ctl.tasksByNas.insert(
        "qb", {probeTask("qb", "q1", QString("q1")), probeTask("qb", "q2", QString("q2")),
               probeTask("qb", "q3", QString("q3"))});
    ctl.tasksByNas.insert(
        "ar", {probeTask("ar", "a1", QString("gid1")), probeTask("ar", "a2", QString("gid2"))});
    // On from the start, so that a test can see whether an action ends edit mode or leaves it.
    ctl.editMode = true;
  }

  // Replaces the server's earlier selection; an empty list leaves the server in the selection with
  // no task chosen.
  void select(const QString& nas, const QStringList& hashes) { ctl.selection.insert(nas, hashes); }

  // Every mission the probes received, server by server in selection order of arrival.
  QList<Sent> sent(int atLeast = 0) { return probes.sent(atLeast); }

  // Answers every command a probe has received and not yet answered, as the server's worker
  // would: the server `failing` fails each of them (aria2, for a batch of calls, only the call
  // for its last task), the others carry them out.
  void answer(const QString& failing) {
    for (const QString& server : probes.order) {
      for (const WorkerMsg& m : probes.inboxes[server]->envelopes(WorkerMsgType::mission)) {
        const auto& request = std::get<MissionDataModel>(m.data);
        // A mission without a reply port expects no answer. Ports already served are skipped, so
        // answer() can be called again without replying twice.
        if (!request.sendPort || answered.contains(*request.sendPort)) continue;
        answered.insert(*request.sendPort);
        // The reply repeats the request's type, and a default DownloaderMsg stands for success.
        PortHub::instance().send(
            *request.sendPort,
            MissionDataModel{std::nullopt, request.type,
                             server == failing ? failure(server, request) : DownloaderMsg{}});
      }
    }
  }
  int reloads(const QString& server) {
    int n = 0;
    for (const WorkerMsg& m : probes.inboxes[server]->envelopes(WorkerMsgType::mission)) {
      // The comparison adds 1 for each reload mission and 0 for the others.
      n += std::get<MissionDataModel>(m.data).type == MissionType::reloadTaskList;
    }
    return n;
  }

  // The missions for which aria2 fails a single call rather than the whole command.
  // oneNoticePerBatch() uses this same test for its expected texts, so both sides change together.
  static bool aria2Batch(MissionType type) {
    return type == MissionType::pauseAndStart || type == MissionType::taskRemove ||
           type == MissionType::torrentSet || type == MissionType::changeLocation;
  }
  static QString typeName(MissionType type) {
    return QString::fromLatin1(missionTypeNames.name(type));
  }
  // Gives a plain error, or for an aria2 batch a partial one: with gid1 and gid2, calls is 2 and
  // failedCalls names gid2 alone.
  static DownloaderMsg failure(const QString& server, const MissionDataModel& request) {
    if (server != "ar" || !aria2Batch(request.type)) {
      return DownloaderMsg::error(server.toUpper() + " refused " + typeName(request.type));
    }
    // Needs at least one id, and ids that are strings, as the gids here are.
    const Json& ids = (*request.arguments())["uuids"];
    const QString last = QString::fromStdString(ids.back().get<std::string>());
    DownloaderMsg partial;
    partial.calls = qsizetype(ids.size());
    partial.failedCalls = {{last, "GID#" + last + " cannot be changed now"}};
    // A partial failure is reported through ok, not error(), with the failed call repeated in the
    // text.
    partial.ok = QStringLiteral("任务完成，但有部分失败：[GID#") + last + " cannot be changed now]";
    return partial;
  }

  // Reply ports already used by answer().
  QSet<PortId> answered;
};

const Json empty = Json::object();

}  // namespace

class TestBatchAction : public QObject {
  Q_OBJECT

 private slots:
  void selectedIdsFollowTheTaskList() {
    Rig rig;
    // "gone" is no task of the list and must drop out; q3 stands before q1 to show that the result
    // takes the list's order, not the selection's.
    rig.select("qb", {"q3", "gone", "q1"});
    // An empty selection and an unknown server must both give an empty list.
    rig.select("tr", {});
    QCOMPARE(GetIdsByHashes::getSelectUuidsByNasUuid(rig.ctl, "qb"),
             QList<TaskId>({QString("q1"), QString("q3")}));
    QCOMPARE(GetIdsByHashes::getSelectUuidsByNasUuid(rig.ctl, "tr"), QList<TaskId>());
    QCOMPARE(GetIdsByHashes::getSelectUuidsByNasUuid(rig.ctl, "nowhere"), QList<TaskId>());
  }

  void actionsWithoutSheet_data() {
    QTest::addColumn<BatchAction>("action");
    QTest::addColumn<MissionType>("type");
    // The expected arguments as JSON text, parsed once in the test and compared for all three
    // kinds.
    QTest::addColumn<QString>("map");
    QTest::newRow("start") << BatchAction::start << MissionType::pauseAndStart
                           << R"({"pause":false})";
    QTest::newRow("pause") << BatchAction::pause << MissionType::pauseAndStart
                           << R"({"pause":true})";
    QTest::newRow("reannounce") << BatchAction::reannounce << MissionType::torrentReannounce
                                << "{}";
    QTest::newRow("reverify") << BatchAction::reverify << MissionType::torrentReverify << "{}";
  }
  void actionsWithoutSheet() {
    QFETCH(BatchAction, action);
    QFETCH(MissionType, type);
    QFETCH(QString, map);
    Rig rig;
    // Chosen in reverse, yet the ids are expected as q1, q2.
    rig.select("qb", {"q2", "q1"});
    rig.select("tr", {"t2"});
    // A server whose selection is empty must get no mission, so two are expected and not three.
    rig.select("ar", {});
    GetIdsByHashes::batchAction(rig.ctl, action);
    // Without a sheet there is nothing to wait for: edit mode and selection end within the call.
    QVERIFY(!rig.ctl.editMode);
    QVERIFY(rig.ctl.selection.isEmpty());
    const QList<Sent> sent = rig.sent(2);
    QCOMPARE(sent.size(), 2);
    // tr comes first although qb was selected first.
    QCOMPARE(sent[0].server, "tr");
    QCOMPARE(sent[0].ids, Json::parse("[2]"));
    QCOMPARE(sent[1].server, "qb");
    QCOMPARE(sent[1].ids, Json::parse(R"(["q1","q2"])"));
    const Json args = Json::parse(map.toStdString());
    for (const Sent& s : sent) {
      QCOMPARE(s.type, type);
      // A mission carries the arguments of every kind, whichever server receives it, so all three
      // are checked on each.
      QCOMPARE(s.tr, args);
      QCOMPARE(s.qb, args);
      QCOMPARE(s.aria2, args);
    }
  }

  // Every action over tasks of the three kinds ends in one notice for the whole batch, whichever
  // server fails: red, the failed server first with why, then the others; green only when every
  // server carried out every command. Each server that carried out something, a partly failed
  // one too, has its list reloaded; a server without a worker takes no part.
  void oneNoticePerBatch_data() {
    QTest::addColumn<BatchAction>("action");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("withoutWorker");
    for (int a = 0; a < batchActionNames.count(); ++a) {
      // The cast needs the enumerators to run from 0 without gaps.
      const auto action = BatchAction(a);
      // The empty name is the case where no server fails; each action so gets four rows.
      for (const QString& failing : QStringList{"", "tr", "qb", "ar"}) {
        QTest::addRow("%s, %s", batchActionNames.name(action),
                      failing.isEmpty() ? "all succeed" : qPrintable(failing + " fails"))
            << action << failing << QString();
      }
    }
    QTest::newRow("pause, ar fails, tr has no worker")
        << BatchAction::pause << QString("ar") << QString("tr");
  }
  void oneNoticePerBatch() {
    QFETCH(BatchAction, action);
    QFETCH(QString, failing);
    QFETCH(QString, withoutWorker);
    Rig rig;
    QStringList servers{"tr", "qb", "ar"};
    if (!withoutWorker.isEmpty()) {
      servers.removeOne(withoutWorker);
      for (WorkerModel& w : rig.ctl.workers) {
        // Without its port the worker cannot be reached, though the server and its tasks stay.
        if (w.nas.uuid == withoutWorker) w.sendPort.reset();
      }
    }
    rig.select("tr", {"t1", "t2"});
    rig.select("qb", {"q1", "q2"});
    rig.select("ar", {"a1", "a2"});
    GetIdsByHashes::batchAction(rig.ctl, action);
    // Actions with a sheet send nothing until it is closed with a choice; the others have sent
    // already and fall to the default.
    switch (action) {
      case BatchAction::remove:
        rig.dialogs.close<RemoveChoice>(RemoveChoice{true, false});
        break;
      case BatchAction::speedLimit:
        rig.dialogs.close<SpeedLimitChoice>(SpeedLimitChoice{100, 50});
        break;
      case BatchAction::setCategory:
        rig.dialogs.close<QString>(QString("movies"));
        break;
      case BatchAction::changeLocation:
        rig.dialogs.close<LocationChoice>(LocationChoice{"/data/new", true, true});
        break;
      default:
        break;
    }
    QVERIFY(!rig.ctl.editMode);
    const QList<Sent> sent = rig.sent(2);
    QVERIFY(!sent.isEmpty());
    // Answered after all missions have been collected, so that the one notice has to wait for
    // every reply.
    rig.answer(failing);
    QTRY_COMPARE(rig.snacks.shown.size(), 1);

    // Built in the order tr, qb, ar, which the notice must follow too.
    QStringList successes;
    for (const QString& server : servers) {
      if (server != failing) successes << server.toUpper() + ": SUCCESS";
    }
    const auto& shown = rig.snacks.shown[0];
    QStringList failures;  // every failing command's message
    bool partly = false;
    for (const Sent& m : sent) {
      if (m.server != failing) continue;
      // One partial command is enough. A changed location that also verifies gives aria2 two
      // failures, a partial one and a refused one, and the headline still counts tasks.
      partly = partly || (failing == "ar" && Rig::aria2Batch(m.type));
      failures << (failing == "ar" && Rig::aria2Batch(m.type)
                       ? QString("a2: GID#gid2 cannot be changed now")
                       : failing.toUpper() + " refused " + Rig::typeName(m.type));
    }
    if (failing.isEmpty()) {
      QVERIFY(shown.options.green && !shown.options.red);
      QCOMPARE(shown.message, successes.join(" · "));
      QCOMPARE(shown.options.title, QString());
    } else {
      // With qb failing, the title reads "QB: Task execution error · TR: SUCCESS · AR: SUCCESS"; a
      // partial aria2 failure begins "AR: 1 of 2 tasks failed".
      const QString headline =
          failing.toUpper() + (partly ? ": 1 of 2 tasks failed" : ": Task execution error");
      QVERIFY(shown.options.red && !shown.options.green);
      QCOMPARE(shown.options.title, (QStringList{headline} + successes).join(" · "));
      QCOMPARE(shown.message, "SHOW MORE");
      // The one line names the task by its title and gives the daemon's reason.
      QCOMPARE(shown.options.lead, partly ? "a2: cannot be changed now" : failures.first());
      QVERIFY2(shown.options.detail.startsWith(headline + "\n"), qPrintable(shown.options.detail));
      for (const QString& f : failures) {
        QVERIFY2(shown.options.detail.contains(f), qPrintable(shown.options.detail + " | " + f));
      }
    }

    for (const QString& server : servers) {
      // A partly failed server did change some tasks, so its list is out of date as well.
      const bool reloads = server != failing || partly;
      if (reloads) QTRY_VERIFY2(rig.reloads(server) > 0, qPrintable(server));
    }
    // Leaves time for a reload or a second notice that should not come; without the wait the two
    // checks below could pass too early.
    QTest::qWait(50);
    if (!failing.isEmpty() && !partly) QCOMPARE(rig.reloads(failing), 0);
    QCOMPARE(rig.snacks.shown.size(), 1);
  }

  void removeAsksWithTheCount() {
    Rig rig;
    rig.select("qb", {"q1", "q2"});
    rig.select("ar", {"a1"});
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::remove);
    QCOMPARE(rig.dialogs.opened.size(), 1);
    const auto& sheet = rig.dialogs.opened[0];
    QCOMPARE(sheet.sheet, "ConfirmRemoveCard");
    // Two tasks of qb and one of ar: the count runs across servers.
    QCOMPARE(sheet.text, "Remove 3 download tasks in bulk.");
    QCOMPARE(sheet.accent, SheetAccent::red);
    QCOMPARE(sheet.count, qint64(3));
    // No single server is named, since the selection spans two.
    QVERIFY(!sheet.nas);

    // Cancelled: nothing sent, edit mode and selection stay.
    rig.dialogs.close<RemoveChoice>(std::nullopt);
    QVERIFY(rig.ctl.editMode);
    QCOMPARE(rig.ctl.selection.size(), 2);
    QCOMPARE(rig.sent().size(), 0);

    // The selection survived the cancelling, so the same action can be started again without
    // selecting anew.
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::remove);
    rig.dialogs.close<RemoveChoice>(RemoveChoice{true, true});
    QVERIFY(!rig.ctl.editMode);
    const QList<Sent> sent = rig.sent(2);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].type, MissionType::taskRemove);
    QCOMPARE(sent[0].tr, Json::parse(R"({"delete-local-data":true})"));
    QCOMPARE(sent[0].qb, Json::parse(R"({"deleteFiles":true})"));
    // aria2 never purges or deletes files from a batch, whatever the switch says.
    QCOMPARE(sent[1].server, "ar");
    QCOMPARE(sent[1].aria2, empty);
  }

  void removeWithoutLocalData() {
    Rig rig;
    rig.select("tr", {"t1"});
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::remove);
    // The default choice must send the flag as false, not leave it out.
    rig.dialogs.close<RemoveChoice>(RemoveChoice{});
    const QList<Sent> sent = rig.sent(1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].tr, Json::parse(R"({"delete-local-data":false})"));
    QCOMPARE(sent[0].qb, Json::parse(R"({"deleteFiles":false})"));
  }

  void speedLimitPerKind() {
    Rig rig;
    rig.select("qb", {"q1"});
    rig.select("tr", {"t1"});
    rig.select("ar", {"a1"});
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::speedLimit);
    QCOMPARE(rig.dialogs.opened.value(0).sheet, "SpeedLimitCard");
    // Only the download limit is given, which shows how a missing limit is sent for each kind.
    rig.dialogs.close<SpeedLimitChoice>(SpeedLimitChoice{100, std::nullopt});
    QVERIFY(!rig.ctl.editMode);
    // Four missions from three servers, because qb takes upload and download limits as separate
    // commands.
    const QList<Sent> sent = rig.sent(4);
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent[0].type, MissionType::torrentSet);
    // Compared as text, so the order of the keys counts as well. The missing upload limit becomes
    // 0 with its switch off.
    QCOMPARE(sent[0].tr.dump(), std::string(R"({"downloadLimit":100,"downloadLimited":true,)"
                                            R"("uploadLimited":false,"uploadLimit":0})"));
    QCOMPARE(sent[0].qb, empty);
    QCOMPARE(sent[1].type, MissionType::setUploadLimit);
    QCOMPARE(sent[1].qb, Json::parse(R"({"limit":0})"));
    QCOMPARE(sent[2].type, MissionType::setDownloadLimit);
    // The choice is in units of 1024 bytes: 100 * 1024 = 102400 for qb, where aria2 gets "100K".
    QCOMPARE(sent[2].qb, Json::parse(R"({"limit":102400})"));
    QCOMPARE(sent[3].type, MissionType::torrentSet);
    QCOMPARE(sent[3].aria2,
             Json::parse(R"({"option":{"max-download-limit":"100K","max-upload-limit":"0K"}})"));
    // Each server's commands are answered by its worker: nothing is claimed before that.
    for (const Sent& m : sent) QVERIFY(m.answered);
    QVERIFY(rig.snacks.shown.isEmpty());
  }

  void speedLimitWithBothFieldsEmptySendsNothing() {
    Rig rig;
    rig.select("qb", {"q1"});
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::speedLimit);
    rig.dialogs.close<SpeedLimitChoice>(SpeedLimitChoice{});
    // Edit mode stays, so the user keeps the selection.
    QVERIFY(rig.ctl.editMode);
    QCOMPARE(rig.sent().size(), 0);
    QVERIFY(rig.snacks.shown.isEmpty());
  }

  // No success is claimed for a server whose commands reached no worker, nor for one whose
  // selection was emptied.
  void speedLimitSuccessOnlyWhenAWorkerGotIt() {
    Rig rig;
    // Index 1 has to be qb's worker, as qb holds the only task selected here.
    rig.ctl.workers[1].sendPort.reset();
    rig.select("qb", {"q1"});
    rig.select("tr", {});
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::speedLimit);
    rig.dialogs.close<SpeedLimitChoice>(SpeedLimitChoice{10, 20});
    QCOMPARE(rig.sent().size(), 0);
    QVERIFY(rig.snacks.shown.isEmpty());

    Rig closed;
    // Here the port is still set but its inbox is closed, so the command is lost on sending rather
    // than before it.
    closed.probes.inboxes["qb"]->close();
    closed.select("qb", {"q1"});
    GetIdsByHashes::batchAction(closed.ctl, BatchAction::speedLimit);
    closed.dialogs.close<SpeedLimitChoice>(SpeedLimitChoice{10, 20});
    QVERIFY(closed.snacks.shown.isEmpty());
  }

  void setCategory() {
    Rig rig;
    // Left empty to show that such a server is neither given to the sheet nor sent a mission.
    rig.select("ar", {});
    rig.select("qb", {"q2"});
    rig.select("tr", {"t1"});
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::setCategory);
    const auto& sheet = rig.dialogs.opened.value(0);
    QCOMPARE(sheet.sheet, "ChangeCatetgoryCard");
    QCOMPARE(sheet.nas->uuid, "qb");
    QCOMPARE(sheet.current, "");
    rig.dialogs.close<QString>(QString("movies"));
    const QList<Sent> sent = rig.sent(2);
    QCOMPARE(sent.size(), 2);
    for (const Sent& s : sent) {
      QCOMPARE(s.type, MissionType::setCategory);
      // The name travels under "group" for one kind and "category" for another; aria2 gets no
      // arguments.
      QCOMPARE(s.tr, Json::parse(R"({"group":"movies"})"));
      QCOMPARE(s.qb, Json::parse(R"({"category":"movies"})"));
      QCOMPARE(s.aria2, empty);
    }
    QVERIFY(!rig.ctl.editMode);
  }

  void changeLocation() {
    Rig rig;
    rig.select("tr", {"t1", "t2"});
    rig.select("ar", {"a1"});
    GetIdsByHashes::batchAction(rig.ctl, BatchAction::changeLocation);
    const auto& sheet = rig.dialogs.opened.value(0);
    QCOMPARE(sheet.sheet, "ChangeLocationCard");
    QVERIFY(!sheet.task && !sheet.nas);
    // An empty path counts as no choice, even with both switches on: nothing is sent and edit mode
    // stays.
    rig.dialogs.close<LocationChoice>(LocationChoice{"", true, true});
    QVERIFY(rig.ctl.editMode);
    QCOMPARE(rig.sent().size(), 0);

    GetIdsByHashes::batchAction(rig.ctl, BatchAction::changeLocation);
    // The second value is the move flag, off here; the third asks for a verification after the
    // change.
    rig.dialogs.close<LocationChoice>(LocationChoice{"/data/new", false, true});
    const QList<Sent> sent = rig.sent(4);
    // Two servers with two missions each. The verification must follow its own server's location
    // change, since it is to check the files at the new place.
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent[0].type, MissionType::changeLocation);
    QCOMPARE(sent[0].ids, Json::parse("[1,2]"));
    QCOMPARE(sent[0].tr, Json::parse(R"({"location":"/data/new","move":false})"));
    QCOMPARE(sent[0].qb, Json::parse(R"({"location":"/data/new"})"));
    QCOMPARE(sent[0].aria2, Json::parse(R"({"option":{"dir":"/data/new"}})"));
    QCOMPARE(sent[1].type, MissionType::torrentReverify);
    QCOMPARE(sent[1].tr, empty);
    QCOMPARE(sent[2].type, MissionType::changeLocation);
    QCOMPARE(sent[3].type, MissionType::torrentReverify);
  }
};

// Needs no display, but does give the tests an application object and the event loop that their
// waiting relies on.
QTEST_GUILESS_MAIN(TestBatchAction)
#include "tst_batch_action.moc"
