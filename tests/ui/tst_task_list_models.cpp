// The rules behind the task list page, the server drawer and the filter sheet, read from their
// view-models without a window: counter, select-all and batch-menu enabling, the drawer's tiles
// and gestures, the filter sheet's entries and what its taps store.
#include "data/taskctl_filterext.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "fake_clipboard.h"
#include "fake_downloader.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "task_edit.h"
#include "task_list_rig.h"
#include "view/task/filter_selection_model.h"
#include "view/task/nas_records.h"
#include "view/task/task_list_drawer_model.h"
#include "view/task/task_list_view_model.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A provider wired to in-memory preferences, credentials and fakes, so a view-model can be driven
// without a window or a real server. Member order matters: `ctl` takes the addresses of `prefs`
// and `store`, so both come before it and outlive it. The fakes declared after `ctl` are destroyed
// before it, which is why the destructor detaches the probes and the snack presenter while
// everything still exists.
struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  FakeDialogs dialogs;
  RecordingSnacks snacks;
  FakeClipboard clipboard;
  TaskListProbes probes;
  std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();

  // The probes go in last and bring the data the tests count on: three servers in the order tr,
  // qb, ar, and five tasks, two on tr (t1, t2), two on qb (q1, q2) and one on ar, whose selection
  // id is gid1. Tests that use `nasList[1]` or expect "5/5" depend on this set.
  Rig() {
    ctl.makeClient = fakeClients(script);
    ctl.dialogs = &dialogs;
    ctl.snackPresenter = &snacks;
    probes.install(ctl);
  }
  ~Rig() {
    probes.uninstall(ctl);
    ctl.snackPresenter = nullptr;
  }
  // Keeps the menu's order, so the result compares position by position with `kNone`, `kAll` and
  // `kFirstSix`. A moved menu entry would therefore show up here as a wrong enabled flag.
  QList<bool> menuEnabling(const TaskListViewModel& page) const {
    QList<bool> out;
    for (const QVariant& v : page.batchItems()) out.append(v.toMap().value("enabled").toBool());
    return out;
  }
  QStringList titles(const FilterEntryModel& m) const {
    QStringList out;
    for (const FilterEntry& e : m.entries()) out.append(e.title);
    return out;
  }
  /// The arguments of the reloads sent to the worker of `uuid`.
  QStringList reloads(const QString& uuid) const {
    // `uuid` has to name an installed probe, because the looked-up inbox is dereferenced at once.
    // Each mission must also carry arguments, as the optional is dereferenced without a test.
    QStringList out;
    for (const WorkerMsg& m : probes.inboxes.value(uuid)->envelopes(WorkerMsgType::mission))
      out << jsonio::dump(*std::get<MissionDataModel>(m.data).arguments());
    return out;
  }
  QList<bool> ticks(const FilterEntryModel& m) const {
    QList<bool> out;
    for (const FilterEntry& e : m.entries()) out.append(e.ticked);
    return out;
  }
};

/// Answers the next sheet the window would open with `value`, or dismisses it.
class SheetAnswer : public QObject {
 public:
  // Connects with `this` as context, so the answer holds for as long as the object lives and ends
  // with its scope. Every sheet requested in that time gets the same answer, so two of these alive
  // together would both answer one request. A test that needs different answers puts each object
  // in its own block.
  SheetAnswer(std::optional<QVariant> value) {
    connect(SheetHost::instance(), &SheetHost::openRequested, this,
            [this, value](int id, const QString& sheet, const QVariantMap& props) {
              // Recorded before the answer is given, so the name and properties are there for
              // dismissed sheets too.
              opened.append(sheet);
              given = props;
              if (value) {
                SheetHost::instance()->finish(id, *value);
              } else {
                SheetHost::instance()->dismiss(id);
              }
            });
  }
  QStringList opened;
  QVariantMap given;
};

const QList<bool> kNone(8, false);
const QList<bool> kAll(8, true);
// The two entries switched off are the last in the menu, CHANGE LOCATION and SET CATEGORY. They
// drop out as soon as the selection spans two kinds of server.
const QList<bool> kFirstSix{true, true, true, true, true, true, false, false};

}  // namespace

class TestTaskListModels : public QObject {
  Q_OBJECT

 private slots:
  // The page.

  void counterAndMenuFollowTheSelection() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    // `setEditMode` takes no argument and flips the mode. A fresh provider is outside edit mode,
    // so one call enters it.
    rig.ctl.setEditMode();
    QCOMPARE(page.counter(), QStringLiteral("0/5"));
    QCOMPARE(page.selectAllState(), QStringLiteral("none"));
    QCOMPARE(rig.menuEnabling(page), kNone);

    // `editModeSelect` takes pairs of id and server and toggles them. One qBittorrent task alone
    // allows all eight actions; adding a Transmission task below cuts that to six, and passing the
    // same pairs again takes them out.
    rig.ctl.editModeSelect({{"q1", "qb"}});
    QCOMPARE(page.counter(), QStringLiteral("1/5"));
    QCOMPARE(page.selectAllState(), QStringLiteral("partial"));
    QCOMPARE(rig.menuEnabling(page), kAll);

    rig.ctl.editModeSelect({{"t2", "tr"}});
    QCOMPARE(page.counter(), QStringLiteral("2/5"));
    QCOMPARE(rig.menuEnabling(page), kFirstSix);

    // Deselected again: the servers' entries stay, with nothing in them.
    rig.ctl.editModeSelect({{"t2", "tr"}});
    rig.ctl.editModeSelect({{"q1", "qb"}});
    // The counter counts ids and is back at 0, but the state and the menu still go by the two
    // empty server entries. So the state is "partial" and not "none", and six actions stay enabled
    // just as they were with two tasks selected.
    QCOMPARE(page.counter(), QStringLiteral("0/5"));
    QCOMPARE(page.selectAllState(), QStringLiteral("partial"));
    QCOMPARE(rig.menuEnabling(page), kFirstSix);
  }

  void theMenuInItsOrder() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    QStringList labels;
    QList<int> actions;
    for (const QVariant& v : page.batchItems()) {
      labels.append(v.toMap().value("label").toString());
      actions.append(v.toMap().value("action").toInt());
    }
    QCOMPARE(labels, (QStringList{"START", "PAUSE", "REMOVE DOWNLOAD TASK", "REANNOUNCE",
                                  "REVERIFY", "SPEED LIMIT", "CHANGE LOCATION", "SET CATEGORY"}));
    // Checked apart from the labels because `runBatch` is given this number and not the row's
    // position. The two must stay paired: a label beside another entry's number would run the
    // wrong action.
    QCOMPARE(actions,
             (QList<int>{int(BatchAction::start), int(BatchAction::pause), int(BatchAction::remove),
                         int(BatchAction::reannounce), int(BatchAction::reverify),
                         int(BatchAction::speedLimit), int(BatchAction::changeLocation),
                         int(BatchAction::setCategory)}));
  }

  void selectAllWithoutFilterSelectsEveryTaskThenClears() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    rig.ctl.setEditMode();
    page.selectAll();
    QCOMPARE(page.counter(), QStringLiteral("5/5"));
    QCOMPARE(page.selectAllState(), QStringLiteral("all"));
    // With everything selected the same call clears, so the state goes none, all, none.
    page.selectAll();
    QCOMPARE(page.selectAllState(), QStringLiteral("none"));
  }

  void selectAllUnderAFilterTogglesTheShownTasksOnly() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    // The filter and the tasks are changed directly on the provider, which leaves `shownTasks` as
    // it was. `buildTaskList` has to run before the filter takes effect and two of the five tasks
    // remain.
    rig.ctl.globalConfig.filter.paths = {"/only"};
    const auto onlyPath = [](TaskModel& t) { t.fileModel.savePath = "/only"; };
    rig.ctl.tasksByNas["qb"][1] = edited(rig.ctl.tasksByNas["qb"][1], onlyPath);
    rig.ctl.tasksByNas["ar"][0] = edited(rig.ctl.tasksByNas["ar"][0], onlyPath);
    rig.ctl.buildTaskList();
    QCOMPARE(rig.ctl.shownTasks.size(), 2);
    rig.ctl.setEditMode();
    rig.ctl.editModeSelect({{"t1", "tr"}});  // hidden by the filter
    // Adds q2 and gid1, the two shown tasks, to the hidden t1 that is already selected. The hidden
    // one must not count towards "all selected", or it would disturb which way the toggle goes.
    page.selectAll();
    QCOMPARE(rig.ctl.selection.value("qb"), QStringList{"q2"});
    QCOMPARE(rig.ctl.selection.value("ar"), QStringList{"gid1"});
    // The second call takes out just what the filter shows. t1 on tr survives, so tasks picked
    // before a filter was set are not lost without the user seeing it.
    page.selectAll();
    QCOMPARE(rig.ctl.selection.value("qb"), QStringList{});
    QCOMPARE(rig.ctl.selection.value("tr"), QStringList{"t1"});
  }

  void selectAllDuringASearchTogglesTheResults() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    rig.ctl.setEditMode();
    // The keyword is stored in lower case, so "Q" finds q1 and q2. Select-all then works on the
    // search results: 2 of 5 tasks, and qb is the sole server with an entry in the selection.
    page.search(QStringLiteral("Q"));
    QCOMPARE(rig.ctl.searchKeyword, QStringLiteral("q"));
    page.selectAll();
    QCOMPARE(page.counter(), QStringLiteral("2/5"));
    QCOMPARE(rig.ctl.selection.keys(), QStringList{"qb"});
  }

  void bodyAndAddButtonFollowTheServers() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    QCOMPARE(page.body(), QStringLiteral("tasks"));
    QVERIFY(page.canAddTask());
    // No notification follows these direct changes, so `body` and `canAddTask` have to work from
    // the list as it is when they are called. Servers that are all disabled and no servers at all
    // give different pages, but neither allows adding a task.
    for (NasModel& n : rig.ctl.nasList) n.enabled = false;
    QCOMPARE(page.body(), QStringLiteral("disabled"));
    QVERIFY(!page.canAddTask());
    rig.ctl.nasList.clear();
    QCOMPARE(page.body(), QStringLiteral("empty"));
    QVERIFY(!page.canAddTask());
  }

  void filterSummaryMarks() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    QVERIFY(page.filterMarks().isEmpty());
    rig.ctl.globalConfig.filter.trackers = {"A"};
    rig.ctl.globalConfig.filter.seletedStatus = {FilterStatus::paused};
    rig.ctl.globalConfig.filter.sortStatus = SortStatus::title;
    // The order of the marks is fixed and does not follow the order of setting: the status mark
    // comes first although the trackers were set before it. A chosen sort order leaves no mark,
    // since it hides no task.
    QCOMPARE(page.filterMarks(), (QStringList{"inbox", "dns"}));
  }

  void addedTasksAreReportedOnlyAboveZero_data() {
    QTest::addColumn<QVariant>("closedWith");
    QTest::addColumn<QStringList>("snacks");
    QTest::newRow("three") << QVariant(3) << QStringList{"3 task(s) added."};
    // Numbers from QML can arrive as doubles. The message must still read "3" and the value must
    // still count as above zero.
    QTest::newRow("three as a number from QML") << QVariant(3.0) << QStringList{"3 task(s) added."};
    QTest::newRow("cancel") << QVariant(0) << QStringList{};
    QTest::newRow("dismissed") << QVariant() << QStringList{};
  }
  void addedTasksAreReportedOnlyAboveZero() {
    QFETCH(QVariant, closedWith);
    QFETCH(QStringList, snacks);
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    // An invalid variant in the data stands for a dismissed sheet and becomes an empty optional
    // here. A sheet closed with 0 is a different path, and both must end without a message.
    SheetAnswer answer(closedWith.isValid() ? std::optional<QVariant>(closedWith) : std::nullopt);
    page.addTask();
    QCOMPARE(answer.opened, QStringList{"TaskAddView"});
    QCOMPARE(rig.snacks.messages(), snacks);
  }

  void aBatchPauseSendsPerServerAndLeavesEditMode() {
    Rig rig;
    TaskListViewModel page(&rig.ctl, nullptr);
    rig.ctl.setEditMode();
    rig.ctl.editModeSelect({{"q2", "qb"}, {"t1", "tr"}});
    page.runBatch(int(BatchAction::pause));
    // The tasks were selected with qb first, yet tr's command comes first, so the order is that of
    // the servers. Ids take each server's own form: the number 1 for t1 on Transmission, the
    // string "q2" on qBittorrent.
    const QList<SentMission> sent = rig.probes.sent(2);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].server, QStringLiteral("tr"));
    QVERIFY(sent[0].ids == Json::parse("[1]"));
    QVERIFY(sent[1].ids == Json::parse(R"(["q2"])"));
    for (const SentMission& m : sent) {
      QCOMPARE(m.type, MissionType::pauseAndStart);
      // Checked on both missions, the one to tr included: the command carries its qBittorrent
      // arguments whichever kind of server receives it.
      QVERIFY(m.qb == Json::parse(R"({"pause":true})"));
    }
    QVERIFY(!page.editMode());
  }

  // The drawer.

  void tilesShowTheServersState_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("line");
    QTest::newRow("disabled") << false << "" << false << qint64(0) << "radio_button_unchecked"
                              << "neutral"
                              << "";
    // The tone follows the error even on a disabled server, while the icon and the empty line
    // follow the disabled state. So "boom" colours the tile red but its text is not shown.
    QTest::newRow("disabled, old error")
        << false << "boom" << false << qint64(0) << "radio_button_unchecked"
        << "red"
        << "";
    QTest::newRow("fetching") << true << "" << false << qint64(0) << "check_circle"
                              << "neutral"
                              << "fetching";
    // Free space of 0 is taken as not yet known. The server is logged in, so the tile is already
    // green, but its line stays at "fetching" until a figure such as the 3 bytes of the next row
    // arrives.
    QTest::newRow("logged in, no free space yet")
        << true << "" << true << qint64(0) << "check_circle"
        << "green"
        << "fetching";
    QTest::newRow("online") << true << "" << true << qint64(3) << "check_circle"
                            << "green"
                            << "speeds";
    // An error beats everything else on an enabled server: logged in and with 3 bytes free it
    // would read "speeds", but the error decides icon, tone and line.
    QTest::newRow("error") << true << "401" << true << qint64(3) << "info"
                           << "red"
                           << "error";
  }
  void tilesShowTheServersState() {
    QFETCH(bool, enabled);
    QFETCH(QString, err);
    QFETCH(bool, loggedIn);
    QFETCH(qint64, free);
    QFETCH(QString, icon);
    QFETCH(QString, tone);
    QFETCH(QString, line);
    // `tileOf` is static and works from the server record alone, so these rows need no provider
    // and no drawer.
    NasModel nas = probeServer("tr", NasType::tr);
    nas.enabled = enabled;
    nas.tmp->message.err = err;
    nas.tmp->loggedIn = loggedIn;
    nas.tmp->size.free = free;
    const DrawerTile tile = TaskListDrawerModel::tileOf(nas);
    QCOMPARE(tile.statusIcon, icon);
    QCOMPARE(tile.tone, tone);
    QCOMPARE(tile.line, line);
    QCOMPARE(tile.errorText, line == "error" ? err : QString());
  }

  void theSpeedsLine() {
    NasModel nas = probeServer("qb", NasType::qb);
    // Units step by 1024: 3 * 1024 * 1024 bytes read "3.00 MB" and 1536 bytes a second read "1.50
    // KB/s", while 10 stays in plain bytes without decimals. The free-space text starts with a
    // space, which is part of the expected value.
    nas.tmp->size.free = 3 * 1024 * 1024;
    nas.tmp->speed.dl = 1536;
    nas.tmp->speed.up = 10;
    nas.tmp->limit.altSpeedEnabled = true;
    const DrawerTile tile = TaskListDrawerModel::tileOf(nas);
    QCOMPARE(tile.dlText, QStringLiteral("1.50 KB/s"));
    QCOMPARE(tile.upText, QStringLiteral("10 B/s"));
    QCOMPARE(tile.freeText, QStringLiteral(" 3.00 MB"));
    QVERIFY(tile.altSpeed);
    // aria2 tells no free space (-1): the speeds show, without a folder entry.
    nas.tmp->size.free = -1;
    // A tile is a snapshot, so it is built again after the change. -1 must not be treated like 0,
    // which would leave such a server at "fetching" for good.
    const DrawerTile unknownFree = TaskListDrawerModel::tileOf(nas);
    QCOMPARE(unknownFree.line, QStringLiteral("speeds"));
    QCOMPARE(unknownFree.dlText, QStringLiteral("1.50 KB/s"));
    QCOMPARE(unknownFree.freeText, QString());
  }

  void tilesFollowTheListInPlace() {
    Rig rig;
    TaskListDrawerModel drawer(&rig.ctl, &rig.clipboard, nullptr);
    QCOMPARE(drawer.rowCount(), 3);
    QSignalSpy reset(&drawer, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&drawer, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&drawer, &QAbstractItemModel::dataChanged);
    // The error is put on the third server and the first one is then removed, so both changes
    // reach the drawer in one notification. The drawer has to match rows by server: ar moves from
    // row 2 to row 1 and is the one changed row, while qb is untouched. A model reset would also
    // show the right tiles, but would make the view rebuild them all.
    rig.ctl.nasList[2].tmp->message.err = QStringLiteral("refused");
    rig.ctl.nasList.removeAt(0);
    rig.ctl.notifyListeners();
    QCOMPARE(drawer.rowCount(), 2);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(drawer.tiles().at(1).line, QStringLiteral("error"));
  }

  void aLongPressSendsTheKindsCommand() {
    Rig rig;
    TaskListDrawerModel drawer(&rig.ctl, &rig.clipboard, nullptr);
    for (NasModel& n : rig.ctl.nasList) n.tmp->loggedIn = true;
    // The command flips the current state, so the two servers start differently: tr is off and is
    // sent true, qb is on and is sent false.
    rig.ctl.nasList[1].tmp->limit.altSpeedEnabled = true;
    drawer.longPress("tr");
    drawer.longPress("qb");
    drawer.longPress("ar");
    const QList<SentMission> sent = rig.probes.sent(2);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].type, MissionType::setGlobalSpeedLimit);
    QVERIFY(sent[0].tr == Json::parse(R"({"alt-speed-enabled":true})"));
    // No task ids go along, because the limit belongs to the whole server.
    QVERIFY(sent[0].ids == Json::array());
    QCOMPARE(sent[1].type, MissionType::toggleSpeedLimitsMode);
    QVERIFY(sent[1].tr == Json::parse(R"({"alt-speed-enabled":false})"));
    QVERIFY(sent[1].qb == Json::object());
    // aria2 has no such command, so the third press adds no mission and gives a red message that
    // names the kind and the server's title.
    QCOMPARE(rig.snacks.messages().last(),
             QStringLiteral("The current toggleSpeedLimitsMode operation is not supported on "
                            "ARIA2 type of AR, please contact the developer to add it."));
    QVERIFY(rig.snacks.shown.last().options.red);
  }

  void aLongPressOnAServerThatIsNotReadyDoesNothing() {
    Rig rig;
    TaskListDrawerModel drawer(&rig.ctl, &rig.clipboard, nullptr);
    // Each server is unready in its own way: tr is not logged in, qb is logged in but disabled, ar
    // is not logged in. For ar this also shows that readiness is tested first, since otherwise the
    // "not supported" message would appear.
    rig.ctl.nasList[0].tmp->loggedIn = false;
    rig.ctl.nasList[1].tmp->loggedIn = true;
    rig.ctl.nasList[1].enabled = false;
    rig.ctl.nasList[2].tmp->loggedIn = false;
    for (const char* uuid : {"tr", "qb", "ar"}) drawer.longPress(QString::fromLatin1(uuid));
    QVERIFY(rig.probes.sent().isEmpty());
    QVERIFY(rig.snacks.shown.isEmpty());
  }

  void aTapFlipsTheServer() {
    Rig rig;
    TaskListDrawerModel drawer(&rig.ctl, &rig.clipboard, nullptr);
    rig.ctl.workers.clear();  // the probes are no workers to stop
    drawer.tap("qb");
    QVERIFY(!rig.ctl.nasList[1].enabled);
    QCOMPARE(rig.snacks.messages().last(), S::current().nasDisabled("QB"));
    // The test does not notify after the tap, so the tap itself must bring the drawer's tile up to
    // date.
    QCOMPARE(drawer.tiles().at(1).statusIcon, QStringLiteral("radio_button_unchecked"));
    QVERIFY(!rig.ctl.allTasks.contains(rig.ctl.tasksByNas.value("qb").value(0)));
  }

  void aSwipeAsksAndCancelKeepsTheServer() {
    Rig rig;
    TaskListDrawerModel drawer(&rig.ctl, &rig.clipboard, nullptr);
    QSignalSpy kept(&drawer, &TaskListDrawerModel::deleteKept);
    drawer.askDelete("qb");
    QCOMPARE(rig.dialogs.opened.size(), 1);
    QCOMPARE(rig.dialogs.opened.last().text, S::current().removeOrNot());
    QCOMPARE(rig.dialogs.opened.last().accent, SheetAccent::red);
    // An empty optional is a dialog left without an answer. `deleteKept` has to fire then, as the
    // list does not change and nothing else would tell the view that the swiped tile stays.
    rig.dialogs.close<bool>(std::nullopt);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(rig.ctl.nasList.size(), 3);
    QCOMPARE(drawer.rowCount(), 3);

    // Cleared before the confirmed delete for the same reason as in the tap test: deleting a
    // server would stop its worker, and the probes are none.
    rig.ctl.workers.clear();
    drawer.askDelete("qb");
    rig.dialogs.close<bool>(true);
    QCOMPARE(rig.ctl.nasList.size(), 2);
    QCOMPARE(drawer.rowCount(), 2);
    QCOMPARE(rig.snacks.messages().last(), S::current().nasDeleted("QB"));
  }

  void theEditorsServerGoesToTheList() {
    Rig rig;
    TaskListDrawerModel drawer(&rig.ctl, &rig.clipboard, nullptr);
    rig.ctl.workers.clear();
    // A deep copy, so that the new title is not already in the list before the sheet has answered.
    NasModel edited = rig.ctl.nasList[1].deepCopy();
    edited.title = QStringLiteral("Renamed");
    {
      // The answer lives in its own block. Were it still connected when the next sheet opens, that
      // sheet would get the renamed qb as well.
      SheetAnswer answer(NasRecords::wrap(edited));
      drawer.edit("qb");
      QCOMPARE(answer.opened, QStringList{"NasConfView"});
      QCOMPARE(answer.given.value("nasUuid").toString(), QStringLiteral("qb"));
    }
    QCOMPARE(rig.ctl.nasList[1].title, QStringLiteral("Renamed"));
    {
      NasModel added = probeServer("new", NasType::aria2);
      added.enabled = false;
      SheetAnswer answer(NasRecords::wrap(added));
      drawer.edit();
      // Without a uuid the sheet gets no properties, and the record it returns is appended as the
      // fourth server instead of replacing one.
      QVERIFY(answer.given.isEmpty());
    }
    QCOMPARE(rig.ctl.nasList.size(), 4);
    QCOMPARE(rig.ctl.nasList[3].type, NasType::aria2);
    // Dismissed, or closed with anything but a record: nothing changes.
    for (const std::optional<QVariant>& value :
         {std::optional<QVariant>(), std::optional<QVariant>(QVariant(edited.toRawJson()))}) {
      // The second value is the record as JSON text instead of a wrapped one. It is ignored like a
      // dismissal, so the title stays "TR".
      SheetAnswer answer(value);
      drawer.edit("tr");
    }
    QCOMPARE(rig.ctl.nasList.size(), 4);
    QCOMPARE(rig.ctl.nasList[0].title, QStringLiteral("TR"));
  }

  // The filter sheet.

  void tabsAreLabelledWithoutTheirPrefix() {
    Rig rig;
    FilterSelectionModel sheet(&rig.ctl, nullptr);
    QStringList labels;
    for (const QVariant& v : sheet.tabs()) labels.append(v.toMap().value("label").toString());
    // The position in this list is the tab number used by `tap` and `showTab` and in the names of
    // the page's filter items. Number 4 is labelled SERVER, but its entries are the tasks'
    // trackers.
    QCOMPARE(labels, (QStringList{"TASK STATUS", "DIRECTORY", "TAG", "CATEGORY", "SERVER",
                                  "TASK SORTING"}));
  }

  void withoutTasksEveryCountIsZeroAndTheFixedEntriesStay() {
    Rig rig;
    rig.ctl.tasksByNas.clear();
    rig.ctl.buildTaskList();
    FilterSelectionModel sheet(&rig.ctl, nullptr);
    QCOMPARE(
        rig.titles(*sheet.statusEntries()),
        (QStringList{"All Tasks (0)", "Paused (0)", "Queued (0)", "Verifying Local Data (0)",
                     "Downloading (0)", "Seeding (0)", "Active (0)", "Error (0)", "Reseed (0)"}));
    for (FilterEntryModel* m : {sheet.directoryEntries(), sheet.tagEntries(),
                                sheet.categoryEntries(), sheet.trackerEntries()}) {
      QCOMPARE(m->rowCount(), 0);
    }
    QCOMPARE(rig.titles(*sheet.tagFixed()), (QStringList{"NO TAG", "All Tasks"}));
    QCOMPARE(rig.titles(*sheet.categoryFixed()), (QStringList{"No Category", "All Tasks"}));
    QCOMPARE(rig.titles(*sheet.trackerFixed()), QStringList{"All Categories"});
    // The third argument aims the tap at the tab's fixed entries. Without folders, unticking "all"
    // has no names to store, so the filter stays empty and the entry stays ticked.
    sheet.tap(1, "all", true);
    QCOMPARE(sheet.directoryFixed()->entries().first().ticked, true);
    sheet.tap(0, "all");
    // Tapping "All Tasks" on the status tab turns the ticks round: "All Tasks" goes off and the
    // other eight go on. That counts as a status filter, hence the mark.
    QCOMPARE(rig.ticks(*sheet.statusEntries()),
             (QList<bool>{false, true, true, true, true, true, true, true, true}));
    QCOMPARE(sheet.marks(), QStringList{"inbox"});
  }

  void tapsStoreAtOnceAndStayAfterCancel() {
    Rig rig;
    rig.ctl.tasksByNas["tr"][0] =
        edited(rig.ctl.tasksByNas["tr"][0], [](TaskModel& t) { t.tags = {"x"}; });
    rig.ctl.buildTaskList();
    FilterSelectionModel sheet(&rig.ctl, nullptr);
    // Taken after the sheet is built, so a write counted later comes from the tap. The copy of the
    // shown tasks holds the same pointers, so comparing it later detects a rebuilt list with other
    // contents.
    const int writes = rig.prefs.writes;
    const QList<TaskPtr> shown = rig.ctl.shownTasks;
    sheet.tap(2, "reserved", true);
    QCOMPARE(rig.ctl.globalConfig.filter.tags, QStringList{FilterExt::noTag});
    QCOMPARE(rig.titles(*sheet.tagEntries()), QStringList{"x"});
    QCOMPARE(sheet.tagFixed()->entries().at(0).ticked, true);
    QCOMPARE(sheet.tagFixed()->entries().at(1).ticked, false);
    QCOMPARE(sheet.marks(), QStringList{"local_offer"});
    // Stored and saved, but the list is rebuilt only by "Refresh Task List".
    QVERIFY(rig.prefs.writes > writes);
    QVERIFY(GlobalConfig::fromRawJson(rig.prefs.values.value(PrefKey::globalConf).toString())
                .filter.tags.contains(FilterExt::noTag));
    QCOMPARE(rig.ctl.shownTasks, shown);
    sheet.refreshTaskList();
    // Just one of the five tasks has a tag, so "NO TAG" leaves four once the list is rebuilt.
    QCOMPARE(rig.ctl.shownTasks.size(), 4);
    // And every server is asked for its whole list, as the pull asks.
    QTest::qWait(20);
    for (const char* uuid : {"tr", "qb", "ar"})
      QCOMPARE(rig.reloads(uuid), QStringList{R"({"fullUpdate":true})"});
  }

  // While the tracker tab is open the task lists carry their trackers: every worker is told
  // with the settings, and the Transmission server is asked for a whole list at once. Leaving
  // the tab, or closing the sheet on it, tells them again. Nothing of it is stored.
  void theTrackerTabAsksForTrackers() {
    Rig rig;
    const int writes = rig.prefs.writes;
    // Gives what the last settings message to a worker said about trackers. Empty means that the
    // worker got no such message, which is kept apart from one that said false. The short wait
    // lets queued messages arrive first.
    const auto told = [&](const QString& uuid) {
      QTest::qWait(20);
      const QList<WorkerMsg> sent =
          rig.probes.inboxes.value(uuid)->envelopes(WorkerMsgType::setGlobalConf);
      return sent.isEmpty() ? std::optional<bool>()
                            : std::get<GlobalConfig>(sent.last().data).trackersInView;
    };
    const auto reloads = [&](const QString& uuid) { return rig.reloads(uuid); };
    // Held by pointer so that the test can destroy the sheet at a chosen moment, with the tracker
    // tab still open.
    auto sheet = std::make_unique<FilterSelectionModel>(&rig.ctl, nullptr);
    sheet->showTab(0);
    QCOMPARE(told("tr"), std::optional<bool>());
    sheet->showTab(4);
    QVERIFY(rig.ctl.globalConfig.trackersInView);
    for (const char* uuid : {"tr", "qb", "ar"}) QCOMPARE(told(uuid), std::optional(true));
    QCOMPARE(reloads("tr"), QStringList{R"({"fullUpdate":true})"});
    QVERIFY(reloads("qb").isEmpty() && reloads("ar").isEmpty());
    sheet->showTab(5);
    QCOMPARE(told("tr"), std::optional(false));
    sheet->showTab(4);
    QCOMPARE(told("tr"), std::optional(true));
    sheet.reset();
    QCOMPARE(told("tr"), std::optional(false));
    QVERIFY(!rig.ctl.globalConfig.trackersInView);
    QCOMPARE(rig.prefs.writes, writes);
    QVERIFY(!rig.prefs.values.value(PrefKey::globalConf).toString().contains("trackersInView"));
  }

  void resetLeavesTheDisplayFlags() {
    Rig rig;
    // The flags are set before the sheet opens. The reset has to clear the folders, the sort order
    // and its direction, but replacing the whole filter with a new one would also lose these two.
    rig.ctl.globalConfig.filter.showTopFilterBtn = false;
    rig.ctl.globalConfig.filter.useNavFilterBtn = false;
    rig.ctl.globalConfig.filter.paths = {"/x"};
    FilterSelectionModel sheet(&rig.ctl, nullptr);
    sheet.tap(5, "5");
    sheet.resetFilters();
    const Filter& f = rig.ctl.globalConfig.filter;
    QVERIFY(f.paths.isEmpty());
    QVERIFY(!f.sortStatus);
    QVERIFY(!f.descSort);
    QVERIFY(!f.showTopFilterBtn);
    QVERIFY(!f.useNavFilterBtn);
    QVERIFY(sheet.marks().isEmpty());
  }

  void sortArrowsFollowTheChoice() {
    Rig rig;
    FilterSelectionModel sheet(&rig.ctl, nullptr);
    // Draws the sort entries as one character each: a dot for no arrow, ^ for up, v for down. One
    // comparison then checks both which entry is chosen and its direction.
    const auto arrows = [&] {
      QString out;
      for (const FilterEntry& e : sheet.sortEntries()->entries())
        out += e.arrowShown ? (e.arrowUp ? u'^' : u'v') : u'.';
      return out;
    };
    QCOMPARE(arrows(), QStringLiteral("v......."));
    sheet.tap(5, "5");
    QCOMPARE(arrows(), QStringLiteral(".....^.."));
    sheet.tap(5, "5");
    QCOMPARE(arrows(), QStringLiteral(".....v.."));
    // Entry 5 pointed up at its first tap and down at the second. Moving on to entry 1 from there
    // takes the arrow along, still pointing down.
    sheet.tap(5, "1");
    QCOMPARE(arrows(), QStringLiteral(".v......"));
    QCOMPARE(rig.ctl.globalConfig.filter.sortStatus, SortStatus::title);
  }

  void aTaskArrivingWhileOpenCountsButOffersNoNewFolder() {
    Rig rig;
    FilterSelectionModel sheet(&rig.ctl, nullptr);
    QCOMPARE(rig.titles(*sheet.directoryEntries()), QStringList{""});
    QSignalSpy reset(sheet.trackerEntries(), &QAbstractItemModel::modelReset);
    auto arrived = probeTask("tr", "t9", qint64(9));
    arrived->fileModel.savePath = "/new";
    arrived->tags = {"fresh"};
    TrackerModel tracker;
    tracker.announce = QStringLiteral("udp://Open.Tracker.example:1337/announce");
    arrived->trackers = {tracker};
    rig.ctl.tasksByNas["tr"].append(arrived);
    rig.ctl.buildTaskList();
    // The counts and the tracker names follow the new task at once, while folders and tags stay as
    // they were when the sheet opened. The tracker's name is the host of its announce address in
    // lower case, without scheme, port or path.
    QCOMPARE(rig.titles(*sheet.statusEntries()).first(), QStringLiteral("All Tasks (6)"));
    QCOMPARE(rig.titles(*sheet.trackerEntries()), QStringList{"open.tracker.example"});
    QCOMPARE(rig.titles(*sheet.directoryEntries()), QStringList{""});
    QCOMPARE(sheet.tagEntries()->rowCount(), 0);
    QCOMPARE(reset.size(), 0);
    // Unticking the tracker tab's all-entry takes every current name.
    sheet.tap(4, "all", true);
    QCOMPARE(rig.ctl.globalConfig.filter.trackers, QStringList{"open.tracker.example"});
  }
};

QTEST_MAIN(TestTaskListModels)
#include "tst_task_list_models.moc"
