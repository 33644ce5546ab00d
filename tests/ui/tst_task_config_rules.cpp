// The task settings tabs of the detail screen without a window: the fields filled from a task's
// limits, the arrows, Transmission's three-state boxes, the missions of Save byte for byte, and
// the view-models over a state object whose worker inboxes are probes.
#include "data/taskctl.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "port_probe.h"
#include "recording_snacks.h"
#include "shell_fakes.h"
#include "view/task/task_detail/task_aria2_config_model.h"
#include "view/task/task_detail/task_config_fields.h"
#include "view/task/task_detail/task_qb_config_model.h"
#include "view/task/task_detail/task_tr_config_model.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

using namespace TaskConfigFields;

// Lets QVariant hold the optional, which the data table of qbFill needs. It must stand at global
// scope, ahead of the first use as a column.
Q_DECLARE_METATYPE(std::optional<LimitModel>)

namespace {

// Holds everything a tab needs: one server in the controller, fakes for storage, notices and
// haptics, and a probe that collects what would go to the worker. Each test makes its own, so no
// counts or messages carry over.
struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  // The controller keeps pointers to the two stores, so they are declared before it and destroyed
  // after it.
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  RecordingSnacks snacks;
  CountingHaptics haptics;
  std::shared_ptr<PortProbe> inbox = std::make_shared<PortProbe>();

  /// One server of `type` titled "NAS"; with `worker`, a probe is its worker's inbox.
  explicit Rig(NasType type, bool worker = true) {
    ctl.snackPresenter = &snacks;
    ctl.haptics = &haptics;
    NasModel nas;
    nas.uuid = QStringLiteral("nas");
    nas.title = QStringLiteral("NAS");
    nas.type = type;
    ctl.nasList.append(nas);
    // Without this entry the server exists but nobody receives its missions.
    if (worker) {
      WorkerModel w;
      w.nas = nas;
      w.sendPort = inbox->port;
      ctl.workers.append(w);
    }
  }
  // The probe is declared after the controller and so is destroyed first. Clearing the workers
  // drops their ports while the probe still exists.
  ~Rig() { ctl.workers.clear(); }

  // Waits up to a second for the given number of missions. The result of the wait is ignored on
  // purpose: if some are missing, the caller's check of the size fails and shows the count.
  QList<MissionDataModel> missions(int atLeast) {
    (void)QTest::qWaitFor([&] { return inbox->count(WorkerMsgType::mission) >= atLeast; }, 1000);
    // A little more time for surplus missions, so that a Save that sends too many is noticed as
    // well.
    QTest::qWait(20);
    QList<MissionDataModel> out;
    for (const WorkerMsg& m : inbox->envelopes(WorkerMsgType::mission))
      out.append(std::get<MissionDataModel>(m.data));
    return out;
  }
};

// The server id matches the one in Rig, so the controller can find the server. The task id may be
// text or a number, and a Transmission test passes qint64(7).
TaskModel taskWith(std::optional<LimitModel> limit, TaskId id = QStringLiteral("abc")) {
  TaskModel t;
  t.uuid = std::move(id);
  t.nasUUID = QStringLiteral("nas");
  t.limitModel = std::move(limit);
  return t;
}

QString dump(const Json& j) {
  return jsonio::dump(j);
}
// The kind is a key such as "additionalQb". The arguments are dereferenced unchecked, so the
// mission must carry some.
QString argsOf(const MissionDataModel& m, const char* kind) {
  return jsonio::dump((*m.arguments())[kind]);
}

}  // namespace

// Works from the inside out: first the plain functions for arrows and numbers, then the forms,
// whose fill turns limits into texts and submit turns texts into missions, and last the tabs,
// which wrap a form and send through the controller of a Rig. The expected JSON is compared as
// text, so key order and number form count.
class TestTaskConfigRules : public QObject {
  Q_OBJECT

 private slots:
  // The arrows of every field: whole numbers, or real numbers for the ratios; never below 0.
  void steps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ratio");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("next");
    QTest::newRow("up on empty") << "" << false << 100 << "100";
    // 0 - 100 would be negative and stops at 0; the same happens to 50 - 100 in the next row.
    QTest::newRow("down on empty") << "" << false << -100 << "0";
    QTest::newRow("down on 50") << "50" << false << -100 << "0";
    QTest::newRow("letters count as 0") << "abc" << false << 10 << "10";
    // The whole text must read as a whole number. "1.5" does not and counts as 0, so the step
    // gives 10 and not 11.
    QTest::newRow("a fraction is not whole") << "1.5" << false << 10 << "10";
    QTest::newRow("no upper bound") << "999900" << false << 100 << "1000000";
    // The largest 64-bit number: adding 100 would overflow, so the value stays where it is.
    QTest::newRow("at the largest number")
        << "9223372036854775807" << false << 100 << "9223372036854775807";
    QTest::newRow("ratio keeps its fraction") << "1.5" << true << 1 << "2.5";
    // 0.5 - 1 = -0.5 also stops at 0, and the text is "0", without a sign or decimals.
    QTest::newRow("ratio down to 0") << "0.5" << true << -1 << "0";
    QTest::newRow("ratio on empty") << "" << true << 1 << "1";
    QTest::newRow("ratio on letters") << "x" << true << -1 << "0";
  }
  void steps() {
    QFETCH(QString, text);
    QFETCH(bool, ratio);
    QFETCH(int, step);
    QFETCH(QString, next);
    QCOMPARE(ratio ? stepRatio(text, step) : stepWhole(text, step), next);
  }

  void realNumbers() {
    // Spaces around the number are accepted.
    QCOMPARE(realNumber(" 1.5 "), std::optional<double>(1.5));
    QCOMPARE(realNumber("2"), std::optional<double>(2.0));
    // "inf" and "nan" need a refusal of their own, since Qt's number parser accepts them. A comma
    // is no decimal point, and 1e999 is too large for a double.
    for (const char* bad : {"", "1,5", "abc", "inf", "nan", "1e999"})
      QVERIFY2(!realNumber(bad), bad);
    QCOMPARE(ratioText(1.5), QStringLiteral("1.5"));
    // A whole ratio loses its decimals in the field, though the mission still sends it as 2.0.
    QCOMPARE(ratioText(2.0), QStringLiteral("2"));
    QCOMPARE(ratioText(0.1 + 1.0), QStringLiteral("1.1"));
  }

  void qbFill_data() {
    QTest::addColumn<std::optional<LimitModel>>("limit");
    QTest::addColumn<QStringList>("texts");  // up, dl, ratio, time
    QTest::addColumn<int>("mode");
    // One model is changed step by step and copied into each row, so a row also holds what earlier
    // rows set. Moving a row changes its input.
    LimitModel l;
    QTest::newRow("absent limits")
        << std::optional<LimitModel>() << QStringList{"0", "0", "0", "0"} << 0;
    QTest::newRow("no value") << std::optional<LimitModel>(l) << QStringList{"0", "0", "0", "0"}
                              << 0;
    // Bytes become whole KB, rounded down: 1536 / 1024 gives 1 and 1023 / 1024 gives 0.
    l.upSpeed = 1536;
    l.dlSpeed = 1023;
    l.ratio = -2;
    l.time = -2;
    QTest::newRow("by global") << std::optional<LimitModel>(l) << QStringList{"1", "0", "0", "0"}
                               << -2;
    // A speed of -1, no limit, is shown as 0, like a real 0.
    l.upSpeed = -1;
    l.dlSpeed = 0;
    l.ratio = -1;
    l.time = -1;
    // The mode is -2 or -1 when ratio and time both hold that value. Any other mix is 0, "limit
    // to", as the later rows show.
    QTest::newRow("unlimited") << std::optional<LimitModel>(l) << QStringList{"0", "0", "0", "0"}
                               << -1;
    l.ratio = 3;
    l.time = 120;
    QTest::newRow("limit to") << std::optional<LimitModel>(l) << QStringList{"0", "0", "3", "120"}
                              << 0;
    l.ratio = 1.5;
    QTest::newRow("fractional ratio")
        << std::optional<LimitModel>(l) << QStringList{"0", "0", "1.5", "120"} << 0;
    // One side of its own is "limit to", the other side's none shows as 0.
    l.ratio = -1;
    l.time = 45;
    QTest::newRow("time only") << std::optional<LimitModel>(l) << QStringList{"0", "0", "0", "45"}
                               << 0;
    l.ratio = 2;
    l.time = -1;
    QTest::newRow("ratio only") << std::optional<LimitModel>(l) << QStringList{"0", "0", "2", "0"}
                                << 0;
  }
  void qbFill() {
    QFETCH(std::optional<LimitModel>, limit);
    QFETCH(QStringList, texts);
    QFETCH(int, mode);
    const QbForm f = QbForm::fill(limit);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{f.up, f.dl, f.ratio, f.time}), texts);
    QCOMPARE(f.shareLimitMode, mode);
  }

  void qbSubmit_data() {
    QTest::addColumn<QStringList>("texts");  // up, dl, ratio, time
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("maps");   // the three argument maps
    QTest::addColumn<QStringList>("after");  // ratio and time texts after Save
    // Speeds go from KB to bytes, 200 * 1024 = 204800; ratio and time are sent as typed.
    QTest::newRow("limit to") << QStringList{"200", "100", "1.5", "30"} << 0
                              << QStringList{R"({"limit":204800})", R"({"limit":102400})",
                                             R"({"ratioLimit":1.5,"seedingTimeLimit":30})"}
                              << QStringList{"1.5", "30"};
    // The fields' hint says 0 is no limit: qBittorrent's no limit is -1 (its 0 stops seeding).
    QTest::newRow("limit to, 0 is no limit")
        << QStringList{"0", "0", "2", "0"} << 0
        << QStringList{R"({"limit":0})", R"({"limit":0})",
                       R"({"ratioLimit":2.0,"seedingTimeLimit":-1})"}
        << QStringList{"2", "0"};
    // An empty share field is not the same as 0: it sends -2, the global limit, while 0 sends -1.
    // A speed that cannot be read becomes 0, no limit.
    QTest::newRow("limit to, empty share fields")
        << QStringList{"", "abc", "", ""} << 0
        << QStringList{R"({"limit":0})", R"({"limit":0})",
                       R"({"ratioLimit":-2.0,"seedingTimeLimit":-2})"}
        << QStringList{"", ""};
    // Outside mode 0 the typed 4 and 50 are not used: the mode decides what is sent for both, and
    // Save puts the two texts back to 0.
    QTest::newRow("by global resets the share texts")
        << QStringList{"0", "0", "4", "50"} << -2
        << QStringList{R"({"limit":0})", R"({"limit":0})",
                       R"({"ratioLimit":-2.0,"seedingTimeLimit":-2})"}
        << QStringList{"0", "0"};
    QTest::newRow("unlimited") << QStringList{"1", "1", "4", "50"} << -1
                               << QStringList{R"({"limit":1024})", R"({"limit":1024})",
                                              R"({"ratioLimit":-1.0,"seedingTimeLimit":-1})"}
                               << QStringList{"0", "0"};
    // The shift to bytes never overflows: a number too large for it means no limit.
    QTest::newRow("too large to shift")
        << QStringList{"9007199254740992", "-9223372036854775808", "0", "0"} << 0
        << QStringList{R"({"limit":0})", R"({"limit":0})",
                       R"({"ratioLimit":-1.0,"seedingTimeLimit":-1})"}
        << QStringList{"0", "0"};
    // 2^53 - 1 times 1024 is 2^63 - 1024, which still fits; one more, as in the row above, would
    // be 2^63. A small negative number is passed on multiplied, -5 * 1024 = -5120.
    QTest::newRow("largest that fits")
        << QStringList{"9007199254740991", "-5", "0", "0"} << 0
        << QStringList{R"({"limit":9223372036854774784})", R"({"limit":-5120})",
                       R"({"ratioLimit":-1.0,"seedingTimeLimit":-1})"}
        << QStringList{"0", "0"};
  }
  void qbSubmit() {
    QFETCH(QStringList, texts);
    QFETCH(int, mode);
    QFETCH(QStringList, maps);
    QFETCH(QStringList, after);
    // Built by hand and not by fill, so there are no task values to go back to and the texts
    // decide. The form is not const because submit may reset its share texts.
    QbForm f{texts[0], texts[1], texts[2], texts[3], mode, {}, {}};
    const QList<Mission> missions = f.submit();
    // Three missions in a fixed order, whatever the mode; the checks below index into the list.
    QCOMPARE(missions.size(), 3);
    QCOMPARE(missions[0].type, MissionType::setUploadLimit);
    QCOMPARE(missions[1].type, MissionType::setDownloadLimit);
    QCOMPARE(missions[2].type, MissionType::setShareLimits);
    QCOMPARE((QStringList{dump(missions[0].arguments), dump(missions[1].arguments),
                          dump(missions[2].arguments)}),
             maps);
    QCOMPARE((QStringList{f.ratio, f.time}), after);
  }

  // Filled from the task and saved unchanged, the share limits go back as the task has them,
  // also where a field cannot show the value (the global -2, qBittorrent's own 0).
  void qbUnchangedSaveSendsWhatTheTaskHas_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("sent");
    const auto row = [](const char* name, double ratio, qint64 time, const char* sent) {
      QTest::newRow(name) << ratio << time << QString::fromLatin1(sent);
    };
    // The field shows 0 for the global ratio, and a typed 0 would send -1. Sending -2 again needs
    // the value from the task, not its text.
    row("global ratio, own time", -2, 120, R"({"ratioLimit":-2.0,"seedingTimeLimit":120})");
    row("own ratio, global time", 1.5, -2, R"({"ratioLimit":1.5,"seedingTimeLimit":-2})");
    row("unlimited ratio, own time", -1, 45, R"({"ratioLimit":-1.0,"seedingTimeLimit":45})");
    row("own ratio, unlimited time", 2, -1, R"({"ratioLimit":2.0,"seedingTimeLimit":-1})");
    row("both own", 3, 120, R"({"ratioLimit":3.0,"seedingTimeLimit":120})");
    // Here the field says 0 and the task means 0, yet reading the text would send -1 and turn a
    // stop into no limit.
    row("stop at ratio 0", 0, -2, R"({"ratioLimit":0.0,"seedingTimeLimit":-2})");
    row("both global", -2, -2, R"({"ratioLimit":-2.0,"seedingTimeLimit":-2})");
    row("both unlimited", -1, -1, R"({"ratioLimit":-1.0,"seedingTimeLimit":-1})");
  }
  void qbUnchangedSaveSendsWhatTheTaskHas() {
    QFETCH(double, ratio);
    QFETCH(qint64, time);
    LimitModel l;
    l.ratio = ratio;
    l.time = time;
    QbForm f = QbForm::fill(l);
    QTEST(dump(f.submit()[2].arguments), "sent");
  }

  // A changed side is read from its text again; the unchanged side keeps the task's value.
  void qbChangedSideIsRead() {
    LimitModel l;
    l.ratio = -2;
    l.time = 120;
    QbForm f = QbForm::fill(l);
    // Only the ratio differs from its filled text now, so it is read, and the time goes back as
    // 120.
    f.ratio = "1.5";
    QCOMPARE(dump(f.submit()[2].arguments),
             QStringLiteral(R"({"ratioLimit":1.5,"seedingTimeLimit":120})"));
    // Filled afresh, so the edit above does not carry over into the second case.
    f = QbForm::fill(l);
    f.time = "0";
    QCOMPARE(dump(f.submit()[2].arguments),
             QStringLiteral(R"({"ratioLimit":-2.0,"seedingTimeLimit":-1})"));
  }

  void trFill() {
    // The fields in order: download, upload, connections, ratio, time, the two limited flags,
    // ratio mode, idle mode.
    const TrForm empty = TrForm::fill(std::nullopt);
    QCOMPARE(empty, (TrForm{"0", "0", "0", "0", "0", false, false, 0, 0}));
    LimitModel l;
    l.dlSpeed = 500;
    l.upSpeed = -1;
    l.connections = 50;
    l.ratio = 1.5;
    l.time = 30;
    l.downloadLimited = true;
    l.seedRatioMode = 1;
    l.seedIdleMode = 7;
    // Unlike the qBittorrent form, nothing is converted: -1 stays "-1", and an idle mode of 7,
    // which none of the three box states stands for, is kept so that it can go back.
    QCOMPARE(TrForm::fill(l), (TrForm{"500", "-1", "50", "1.5", "30", true, false, 1, 7}));
  }

  void trSubmit() {
    // The nine keys in Transmission's order; an unchanged fractional ratio goes back as it came.
    TrForm f{"500", "0", "12", "1.5", "30", true, false, 1, 7};
    const Mission m = f.submit();
    QCOMPARE(m.type, MissionType::torrentSet);
    QCOMPARE(dump(m.arguments),
             QStringLiteral(R"({"downloadLimit":500,"downloadLimited":true,"seedRatioLimit":1.5,)"
                            R"("seedRatioMode":1,"uploadLimited":false,"uploadLimit":0,)"
                            R"("seedIdleMode":7,"seedIdleLimit":30,"peer-limit":12})"));
    // Transmission takes a peer limit of 0 and then no peers: a field without a number leaves
    // the key out; a typed 0 is sent.
    for (const char* none : {"", "  ", "abc", "1.5"}) {
      f.connections = none;
      QVERIFY2(!f.submit().arguments.contains("peer-limit"), none);
    }
    f.connections = "0";
    QCOMPARE(f.submit().arguments["peer-limit"].get<qint64>(), 0);
    f.ratio = "2";
    f.downloadLimited = false;
    // The ratio is sent as a real number even when the text has no decimals.
    QCOMPARE(dump(f.submit().arguments["seedRatioLimit"]), QStringLiteral("2.0"));
    // Switching the limit off does not drop its value; both keys are sent.
    QCOMPARE(f.submit().arguments["downloadLimit"].get<qint64>(), 500);
    // An unreadable ratio leaves its key out, as with the peer limit, so no made-up number is
    // sent.
    f.ratio = "x";
    QVERIFY(!f.submit().arguments.contains("seedRatioLimit"));
  }

  void threeStateBoxes() {
    // Ticked is 1, indeterminate 0, unticked 2 or anything else.
    QCOMPARE(boxState(0), int(Qt::PartiallyChecked));
    QCOMPARE(boxState(1), int(Qt::Checked));
    QCOMPARE(boxState(2), int(Qt::Unchecked));
    QCOMPARE(boxState(9), int(Qt::Unchecked));
    // Taps from unticked: ticked, indeterminate, unticked again.
    qint64 mode = 2;
    QList<qint64> seen;
    // Assigns and records in one step: each tap starts from the result of the one before, and the
    // fourth shows the cycle closing.
    for (int i = 0; i < 4; ++i) seen.append(mode = nextMode(mode));
    QCOMPARE(seen, (QList<qint64>{1, 0, 2, 1}));
    // An unknown mode looks unticked, so a tap takes it to ticked, just as from 2.
    QCOMPARE(nextMode(9), 1);
  }

  void aria2Form() {
    QCOMPARE(Aria2Form::fill(std::nullopt), (Aria2Form{"0", "0"}));
    LimitModel l;
    l.dlSpeed = 200;
    l.upSpeed = 50;
    QCOMPARE(Aria2Form::fill(l), (Aria2Form{"200", "50"}));
    // The text gets a K behind it and is sent as a string; aria2 itself reads K as 1024 bytes.
    const Mission m = Aria2Form{"200", "50"}.submit();
    QCOMPARE(m.type, MissionType::torrentSet);
    QCOMPARE(
        dump(m.arguments),
        QStringLiteral(R"({"option":{"max-download-limit":"200K","max-upload-limit":"50K"}})"));
    // Nothing is checked: the server refuses what it cannot read.
    QCOMPARE(dump(Aria2Form{"", "abc"}.submit().arguments),
             QStringLiteral(R"({"option":{"max-download-limit":"K","max-upload-limit":"abcK"}})"));
  }

  // Until the screen's first detail reply the tab is not ready: it says that it reads the
  // values, Save sends nothing, and a pull-down fills nothing.
  void notReadyBeforeTheFirstReply() {
    Rig rig(NasType::tr);
    TaskTrConfigModel tab(&rig.ctl, nullptr);
    QVERIFY(!tab.ready());
    QCOMPARE(tab.readingText(), S::current().readingTaskConfig());
    tab.save();
    tab.refill();
    QCOMPARE(tab.dl(), QString());
    // The count below is read without waiting, so a mission sent by mistake needs time to arrive
    // first.
    QTest::qWait(50);
    QCOMPARE(rig.inbox->count(WorkerMsgType::mission), 0);

    QSignalSpy ready(&tab, &TaskConfigModel::readyChanged);
    LimitModel l;
    l.dlSpeed = 500;
    // The first task fills the fields and makes the tab ready, with one signal; the reading text
    // is then empty.
    tab.setTask(taskWith(l, qint64(7)));
    QVERIFY(tab.ready());
    QCOMPARE(ready.size(), 1);
    QCOMPARE(tab.readingText(), QString());
    QCOMPARE(tab.dl(), QStringLiteral("500"));
  }

  // Later replies keep the edits; a pull-down takes the newest copy.
  void laterRepliesLeaveTheEditsAlone() {
    Rig rig(NasType::qb);
    TaskQbConfigModel tab(&rig.ctl, nullptr);
    LimitModel l;
    l.ratio = -2;
    l.time = -2;
    tab.setTask(taskWith(l));
    QCOMPARE(tab.shareLimitMode(), -2);
    tab.setShareLimitMode(0);
    tab.setRatio("4");
    // 2048 bytes would show as 2. The second setTask leaves the field at 0 but keeps the new copy,
    // and refill shows it.
    l.upSpeed = 2048;
    tab.setTask(taskWith(l));
    QCOMPARE(tab.shareLimitMode(), 0);
    QCOMPARE(tab.ratio(), QStringLiteral("4"));
    QCOMPARE(tab.up(), QStringLiteral("0"));
    const int ticks = rig.haptics.ticks;
    tab.refill();
    // A refill on a ready tab gives one haptic tick, discards the edits and sends nothing.
    QCOMPARE(rig.haptics.ticks, ticks + 1);
    QCOMPARE(tab.shareLimitMode(), -2);
    QCOMPARE(tab.ratio(), QStringLiteral("0"));
    QCOMPARE(tab.up(), QStringLiteral("2"));
    QCOMPARE(rig.inbox->count(WorkerMsgType::mission), 0);
  }

  void qbSaveSendsThreeAnsweredMissions() {
    Rig rig(NasType::qb);
    TaskQbConfigModel tab(&rig.ctl, nullptr);
    LimitModel l;
    l.ratio = 1.5;
    l.time = 30;
    tab.setTask(taskWith(l));
    // The share arrows work in every mode.
    tab.setShareLimitMode(-2);
    // One arrow step for the time is 10: 30 + 10 = 40, even while the mode is "by global".
    tab.step("time", true);
    QCOMPARE(tab.time(), QStringLiteral("40"));
    tab.setShareLimitMode(0);
    // 40 - 10 brings the time back to 30, and the speed goes from 0 to 100 in one step, sent as
    // 100 * 1024 = 102400.
    tab.step("time", false);
    tab.step("dl", true);
    tab.setUp("200");
    tab.save();
    const QList<MissionDataModel> sent = rig.missions(3);
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].type, MissionType::setUploadLimit);
    QCOMPARE(sent[1].type, MissionType::setDownloadLimit);
    QCOMPARE(sent[2].type, MissionType::setShareLimits);
    QCOMPARE(argsOf(sent[0], "additionalQb"), QStringLiteral(R"({"limit":204800})"));
    QCOMPARE(argsOf(sent[1], "additionalQb"), QStringLiteral(R"({"limit":102400})"));
    QCOMPARE(argsOf(sent[2], "additionalQb"),
             QStringLiteral(R"({"ratioLimit":1.5,"seedingTimeLimit":30})"));
    for (const MissionDataModel& m : sent) {
      // Each mission carries a port for the answer, names the task by its id, and leaves the maps
      // for the other kinds of server empty.
      QVERIFY(m.sendPort);
      QCOMPARE(jsonio::dump((*m.arguments())["uuids"]), QStringLiteral(R"(["abc"])"));
      QCOMPARE(argsOf(m, "additionalTr"), QStringLiteral("{}"));
      QCOMPARE(argsOf(m, "additionalAria2"), QStringLiteral("{}"));
    }
    // What the server answers is the result; nothing is claimed before it.
    QVERIFY(rig.snacks.shown.isEmpty());
  }

  // Missions that nobody received did not complete: no notice then.
  void qbSaveWithoutWorkerShowsNothing() {
    Rig rig(NasType::qb, false);
    TaskQbConfigModel tab(&rig.ctl, nullptr);
    tab.setTask(taskWith(LimitModel{}));
    tab.save();
    // Gives a notice time to appear before its absence is checked.
    QTest::qWait(50);
    QVERIFY(rig.snacks.shown.isEmpty());
  }

  void trTabCyclesAndSaves() {
    Rig rig(NasType::tr);
    TaskTrConfigModel tab(&rig.ctl, nullptr);
    LimitModel l;
    l.dlSpeed = 500;
    l.ratio = 1.5;
    // 2 shows as unticked. The idle mode is not set, comes out as 0 and so shows as indeterminate.
    l.seedRatioMode = 2;
    tab.setTask(taskWith(l, qint64(7)));
    QCOMPARE(tab.ratioBox(), int(Qt::Unchecked));
    QCOMPARE(tab.idleBox(), int(Qt::PartiallyChecked));
    const int ticks = rig.haptics.ticks;
    QList<qint64> modes;
    for (int i = 0; i < 3; ++i) {
      tab.cycleRatioMode();
      modes.append(tab.seedRatioMode());
    }
    QCOMPARE(modes, (QList<qint64>{1, 0, 2}));
    // Three taps led back to 2; the fourth makes it 1, which is the mode that Save sends.
    tab.cycleRatioMode();
    tab.setDownloadLimited(true);
    // One step for connections is 10, from 0 to 10, and one for the ratio is 1, from 1.5 to 0.5.
    tab.step("connections", true);
    tab.step("ratio", false);
    // Four taps on the box, one switch and two arrows make seven: each change by hand ticks once.
    QCOMPARE(rig.haptics.ticks, ticks + 7);
    QCOMPARE(tab.ratioBox(), int(Qt::Checked));
    // Back up to 1.5, so the mission carries the task's own ratio. The task has no time set, and
    // the expected map has no seedIdleLimit.
    tab.step("ratio", true);
    tab.save();
    const QList<MissionDataModel> sent = rig.missions(1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].type, MissionType::torrentSet);
    QVERIFY(sent[0].sendPort.has_value());
    // A numeric id stays a number in the JSON, [7] and not ["7"].
    QCOMPARE(jsonio::dump((*sent[0].arguments())["uuids"]), QStringLiteral("[7]"));
    QCOMPARE(argsOf(sent[0], "additionalTr"),
             QStringLiteral(R"({"downloadLimit":500,"downloadLimited":true,"seedRatioLimit":1.5,)"
                            R"("seedRatioMode":1,"uploadLimited":false,"uploadLimit":0,)"
                            R"("seedIdleMode":0,"peer-limit":10})"));
    QCOMPARE(argsOf(sent[0], "additionalQb"), QStringLiteral("{}"));
    // Save leaves the tab as it is.
    QCOMPARE(tab.connections(), QStringLiteral("10"));
  }

  void aria2TabSaves() {
    Rig rig(NasType::aria2);
    TaskAria2ConfigModel tab(&rig.ctl, nullptr);
    tab.setTask(taskWith(std::nullopt, QStringLiteral("2089b05ecca3d829")));
    QCOMPARE(tab.dl(), QStringLiteral("0"));
    // Two steps of 100 from the 0 that absent limits give.
    tab.step("dl", true);
    tab.step("dl", true);
    tab.setUp("50");
    tab.save();
    const QList<MissionDataModel> sent = rig.missions(1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(
        argsOf(sent[0], "additionalAria2"),
        QStringLiteral(R"({"option":{"max-download-limit":"200K","max-upload-limit":"50K"}})"));
    QCOMPARE(jsonio::dump((*sent[0].arguments())["uuids"]),
             QStringLiteral(R"(["2089b05ecca3d829"])"));
  }
};

// No display is needed, but the waits in these tests run the event loop, which the
// QCoreApplication created here provides.
QTEST_GUILESS_MAIN(TestTaskConfigRules)
#include "tst_task_config_rules.moc"
