// The task list page, its drawer and the filter sheet clicked through in the program's window:
// search and edit mode (also by Ctrl+F and Escape), the counter and the batch menu, a batch pause,
// the drawer's tap, long press (or right click) and swipe, and what the page's keys and edge drag
// do on the other pages.
#include "data/taskctl.h"
#include "data/taskctl_filterext.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "fake_downloader.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "main_window_loader.h"
#include "task_list_rig.h"
#include "view/task/task_grid_model.h"
#include "view/task/task_grid_view.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

// Qt needs this for a QML module linked in statically: it references the plugin so that the linker
// keeps it and the module's types can be found at run time.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestTaskListPage : public QObject {
  Q_OBJECT

  WindowServices services_;
  // The engine owns the window, so `window_` is a bare pointer that is good only until the engine
  // is reset in `cleanupTestCase`. Being declared after `services_`, the engine would also be
  // destroyed before it.
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  TaskListProbes probes_;
  std::shared_ptr<FakeScript> script_ = std::make_shared<FakeScript>();

  // The same provider that the window uses, so tests can set state behind the page and read what a
  // click did. A change made directly to its fields reaches the page after `notifyListeners` or a
  // call that notifies.
  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  // Searches the page's content alone, so an item inside the drawer, a menu or a sheet is not
  // found here; `shownEverywhere` is for those.
  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  QQuickItem* shownEverywhere(const QString& name) {
    // Popups (the drawer, menus, sheets) live in the window's overlay.
    return findVisibleItem(window_->contentItem()->parentItem()
                               ? window_->contentItem()->parentItem()
                               : window_->contentItem(),
                           name);
  }
  // Waits a moment so that bindings and layout settle before the item is looked up and its
  // position used. A missing item is reported and returned as false, which lets the caller's
  // QVERIFY fail on its own line.
  bool click(const QString& name) {
    QTest::qWait(30);
    QQuickItem* target = shownEverywhere(name);
    if (!target) {
      qWarning() << "not shown:" << name;
      return false;
    }
    clickItem(window_, target);
    return true;
  }
  QString text(const QString& name) {
    QQuickItem* item = shownEverywhere(name);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
  }
  // Finds closed popups too, as long as the object exists. So a null result means the popup was
  // destroyed, as the sheets are, while the batch menu has to be asked for its `visible` property.
  QObject* popup(const QString& name) { return window_->findChild<QObject*>(name); }
  bool opened(const QString& name) {
    QObject* p = popup(name);
    return p && p->property("opened").toBool();
  }
  /// Closes the popup and waits until it is gone, exit transition included.
  bool closePopup(const QString& name) {
    QObject* p = popup(name);
    if (!p) return true;
    QMetaObject::invokeMethod(p, "close");
    return QTest::qWaitFor([&] {
      // Looked up again on each poll, because closing may destroy the popup and a kept pointer
      // would then dangle.
      QObject* still = popup(name);
      return !still || !still->property("visible").toBool();
    });
  }
  // `setEditMode` flips the mode, so calling it without this test would enter edit mode when
  // already outside it.
  void leaveEditMode() {
    if (ctl().editMode) ctl().setEditMode();
  }
  /// The card of task `t`, when the grid has made it.
  QQuickItem* cardOf(const TaskPtr& t) {
    auto* view = qobject_cast<TaskGridView*>(findItem(window_->contentItem(), "taskGridView"));
    if (!view) return nullptr;
    // Laid out first, so that the cells match the current model. A task scrolled out of view may
    // still have no cell, and then the result is null.
    view->forceLayout();
    QQuickItem* cell = view->itemOf(TaskGridModel::keyOf(*t));
    return cell ? findItem(cell, "taskSwipe") : nullptr;
  }
  /// Taps the card of task `hash` of server `nas` in the grid.
  bool tapCard(const QString& nas, const QString& hash) {
    // Goes by hash, which is not the selection id on every server: the aria2 task has the hash
    // "a1" but is selected as "gid1".
    for (const TaskPtr& t : ctl().shownTasks) {
      if (t->nasUUID != nas || t->hash != hash) continue;
      QQuickItem* card = cardOf(t);
      if (!card) return false;
      clickItem(window_, card);
      return true;
    }
    return false;
  }
  /// The popups shown over the page (menus, sheets, the drawer, tool tips), by name; the snack
  /// bar is no part of the page.
  QStringList openPopups() {
    QStringList names;
    for (QObject* o : window_->findChildren<QObject*>()) {
      // Compared by class name because QQuickPopup is a private Qt class. Popups without an object
      // name are listed by their class, so an unexpected one still shows up in a failed
      // comparison.
      if (!o->inherits("QQuickPopup") || !o->property("visible").toBool()) continue;
      if (o->objectName() == QStringLiteral("snackPopup")) continue;
      names.append(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                             : o->objectName());
    }
    return names;
  }
  QPointF centerOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  }

 private slots:
  void initTestCase() {
    // One window serves all the tests, since loading it is slow work to repeat. State left by one
    // test would therefore reach the next, which is what `init` is for.
    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    ctl().makeClient = fakeClients(script_);
  }
  void init() {
    // Brings the shared provider back to a known start: outside edit mode, without a filter, and
    // with a fresh set of probe servers and tasks. Tests may then replace tasks or disable servers
    // without putting them back.
    leaveEditMode();
    ctl().globalConfig.filter = Filter{};
    probes_.uninstall(ctl());
    probes_.install(ctl());
  }
  void cleanup() {
    // Also runs after a failed test, which may have stopped with the menu open; the next test's
    // clicks would then land on the menu.
    closePopup("batchMenu");
    probes_.uninstall(ctl());
  }
  void cleanupTestCase() {
    probes_.uninstall(ctl());
    engine_.reset();
  }

  void noServerShowsTheWelcomeAndNoAddButton() {
    probes_.uninstall(ctl());
    ctl().nasList.clear();
    ctl().notifyListeners();
    QTest::qWait(30);
    QVERIFY(shown("nasConfIsEmptyView"));
    QVERIFY(!shown("tasklistTableView"));
    // The button stays visible and is just disabled, both without servers and with all of them
    // disabled.
    QVERIFY(!shown("addTaskButton")->isEnabled());
    for (NasModel& n : ctl().nasList) n.enabled = false;
    probes_.install(ctl());
    // Installing the probes brings enabled servers, so they are disabled afterwards. The list is
    // changed directly and needs the notification below to reach the page.
    for (NasModel& n : ctl().nasList) n.enabled = false;
    ctl().notifyListeners();
    QTest::qWait(30);
    QVERIFY(shown("noEnabledConfiguration"));
    QVERIFY(!shown("addTaskButton")->isEnabled());
    // The drawer has to open even now, as it is where a disabled server can be switched on again.
    QVERIFY(click("drawerButton"));
    QTRY_VERIFY(opened("taskListDrawer"));
    QVERIFY(closePopup("taskListDrawer"));
  }

  void searchEntersEditModeWithALowerCasedKeyword() {
    QVERIFY(shown("drawerButton"));
    QVERIFY(shown("listTitle"));
    QVERIFY(!shown("batchButton"));
    QVERIFY(click("searchButton"));
    QVERIFY(ctl().editMode);
    QTRY_VERIFY(shown("searchField"));
    QVERIFY(!shown("drawerButton"));
    QVERIFY(!shown("addTaskButton"));
    QVERIFY(!shown("listTitle"));
    QVERIFY(shown("selectAllButton"));
    QVERIFY(shown("batchButton"));
    QCOMPARE(text("selectionCounter"), QStringLiteral("0/5"));
    QTRY_VERIFY(shown("searchField")->hasActiveFocus());
    // Sent with its text given outright, so the field receives a capital "Q" whatever the keyboard
    // layout. The keyword must still come out as "q1", which matches one task.
    QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_Q, QStringLiteral("Q"), Qt::ShiftModifier);
    QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_1, QStringLiteral("1"), Qt::NoModifier);
    QCOMPARE(ctl().searchKeyword, QStringLiteral("q1"));
    QCOMPARE(ctl().searchResults.size(), 1);

    // In edit mode the same button is the way back. It has to clear the keyword and the field's
    // text together: opening the search again must not show old text beside an unfiltered list.
    QVERIFY(click("searchButton"));
    QVERIFY(!ctl().editMode);
    QVERIFY(ctl().searchKeyword.isEmpty());
    QVERIFY(click("searchButton"));
    QTRY_VERIFY(shown("searchField"));
    QCOMPARE(text("searchField"), QString());
  }

  // Ctrl+F is the search button, and focuses the field again in edit mode; Escape goes back one
  // step at a time: the open menu first, then edit mode, then nothing more.
  void keysEnterAndLeaveEditMode() {
    QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(ctl().editMode);
    QTRY_VERIFY(shown("searchField") && shown("searchField")->hasActiveFocus());
    QTest::keyClick(window_, Qt::Key_Q);
    QCOMPARE(ctl().searchKeyword, QStringLiteral("q"));
    QVERIFY(click("batchButton"));
    QTRY_VERIFY(opened("batchMenu"));
    QTest::keyClick(window_, Qt::Key_Escape);
    QTRY_VERIFY(!popup("batchMenu")->property("visible").toBool());
    QVERIFY(ctl().editMode);
    // Here the shortcut differs from the button, which would leave edit mode. It just puts the
    // focus back into the field.
    QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(ctl().editMode);
    QTRY_VERIFY(shown("searchField")->hasActiveFocus());
    QTest::keyClick(window_, Qt::Key_Escape);
    QVERIFY(!ctl().editMode);
    QVERIFY(ctl().searchKeyword.isEmpty());
    // One Escape too many. As leaving works by flipping, a handler that did not test the mode
    // would enter edit mode again here.
    QTest::keyClick(window_, Qt::Key_Escape);
    QVERIFY(!ctl().editMode);
  }

  // Nothing is drawn while nothing changes, edit mode included: the state notifies, as each poll
  // of a server's totals does, and no frame follows, outside edit mode, after edit mode (the
  // field that had the focus is hidden) and in edit mode once the search field has no focus
  // (while it has, its cursor blinks).
  void aPageAtRestDrawsNothing() {
    // Counts the frames drawn while the provider notifies twelve times at intervals of 100 ms. The
    // wait before it lets running animations and late updates end, so they are not counted.
    const auto framesWhileNotifying = [&] {
      QTest::qWait(400);  // what arrives has arrived
      std::atomic<int> frames{0};
      // With Qt's threaded render loop `frameSwapped` comes from the render thread. The direct
      // connection counts there at once, which is why the counter is atomic.
      const auto counting = connect(
          window_, &QQuickWindow::frameSwapped, this, [&] { ++frames; }, Qt::DirectConnection);
      for (int i = 0; i < 12; ++i) {
        ctl().notifyListeners();
        QTest::qWait(100);
      }
      // The lambda holds a reference to the local counter, so it must be disconnected before the
      // counter goes out of scope.
      disconnect(counting);
      return frames.load();
    };
    QCOMPARE(framesWhileNotifying(), 0);
    QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(shown("searchField") && shown("searchField")->hasActiveFocus());
    QTest::keyClick(window_, Qt::Key_Escape);
    QVERIFY(!ctl().editMode);
    QCOMPARE(framesWhileNotifying(), 0);
    QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(shown("searchField") && shown("searchField")->hasActiveFocus());
    shown("tasklistTableView")->forceActiveFocus();
    QCOMPARE(framesWhileNotifying(), 0);
  }

  // The page's keys and the server drawer's edge drag belong to the task page: on the settings
  // page they do nothing.
  void keysAndTheEdgeDragActOnlyOnTheTaskPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("acts");
    QTest::newRow("tasks") << 0 << "tasks" << true;
    QTest::newRow("more") << 2 << "more" << false;
  }
  void keysAndTheEdgeDragActOnlyOnTheTaskPage() {
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(bool, acts);
    // The page is switched through the home model, so this test does not depend on the navigation
    // bar's layout.
    auto* home = findItem(window_->contentItem(), "indexView")->property("model").value<QObject*>();
    QMetaObject::invokeMethod(home, "tap", Q_ARG(int, page));
    QCOMPARE(home->property("currentPage").toString(), name);
    QTest::qWait(50);
    QTest::keyClick(window_, Qt::Key_F5);
    QTest::qWait(100);
    // On the task page F5 must send exactly one reload to each server; two would mean that the key
    // was handled twice.
    for (const QString& server : probes_.order)
      QCOMPARE(probes_.inboxes[server]->count(WorkerMsgType::mission), acts ? 1 : 0);
    QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(ctl().editMode, acts);
    // Left before the drag, so that the drag starts from the plain page in both rows and the page
    // alone decides the result.
    leaveEditMode();
    QTest::qWait(50);
    // Starts 2 pixels from the left edge and moves in 30 steps of 10 pixels. Small steps with a
    // delay are needed for a drag to be recognised; a single jump could be missed.
    const QPoint edge(2, window_->height() / 2);
    QTest::mousePress(window_, Qt::LeftButton, {}, edge);
    for (int x = 10; x <= 300; x += 10) QTest::mouseMove(window_, edge + QPoint(x, 0), 5);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, edge + QPoint(300, 0));
    QTest::qWait(400);
    QCOMPARE(opened("taskListDrawer"), acts);
    QVERIFY(closePopup("taskListDrawer"));
    QMetaObject::invokeMethod(home, "tap", Q_ARG(int, 0));
    QTRY_VERIFY(shown("TaskListView"));
  }

  void selectingUpdatesTheCounterAndTheMenu() {
    ctl().setEditMode();
    QVERIFY(click("batchButton"));
    QTRY_VERIFY(opened("batchMenu"));
    // The rows are named by their action number, 0 to 7, so the loop reaches all eight without
    // knowing their order in the menu.
    for (int action = 0; action < 8; ++action) {
      QVERIFY(!shownEverywhere(QStringLiteral("batchItem_%1").arg(action))->isEnabled());
    }
    // Closed before the card is tapped, as an open menu would take the click.
    QVERIFY(closePopup("batchMenu"));

    QVERIFY(tapCard("qb", "q1"));
    QTRY_COMPARE(text("selectionCounter"), QStringLiteral("1/5"));
    QVERIFY(click("batchButton"));
    QTRY_VERIFY(opened("batchMenu"));
    for (int action = 0; action < 8; ++action) {
      QVERIFY(shownEverywhere(QStringLiteral("batchItem_%1").arg(action))->isEnabled());
    }
    QVERIFY(closePopup("batchMenu"));

    QVERIFY(tapCard("ar", "a1"));
    QTRY_COMPARE(text("selectionCounter"), QStringLiteral("2/5"));
    // The card was found by the hash "a1", but the selection holds the gid, the id that aria2's
    // commands take.
    QCOMPARE(ctl().selection.value("ar"), QStringList{"gid1"});
    QVERIFY(click("batchButton"));
    QTRY_VERIFY(opened("batchMenu"));
    const auto enabled = [&](BatchAction a) {
      return shownEverywhere(QStringLiteral("batchItem_%1").arg(int(a)))->isEnabled();
    };
    // With qBittorrent and aria2 mixed, the speed limit is still offered while location and
    // category are not.
    QVERIFY(enabled(BatchAction::speedLimit));
    QVERIFY(!enabled(BatchAction::changeLocation));
    QVERIFY(!enabled(BatchAction::setCategory));
    QVERIFY(closePopup("batchMenu"));
  }

  void aBatchPauseSendsCommandsAndLeavesEditMode() {
    ctl().setEditMode();
    ctl().editModeSelect({{"t2", "tr"}, {"q1", "qb"}, {"q2", "qb"}});
    QVERIFY(click("batchButton"));
    QTRY_VERIFY(opened("batchMenu"));
    QVERIFY(click(QStringLiteral("batchItem_%1").arg(int(BatchAction::pause))));
    const QList<SentMission> sent = probes_.sent(2);
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[0].ids == Json::parse("[2]"));
    // Both qBittorrent tasks go in one command, so three selected tasks make two missions, one for
    // each server.
    QVERIFY(sent[1].ids == Json::parse(R"(["q1","q2"])"));
    for (const SentMission& m : sent) {
      QCOMPARE(m.type, MissionType::pauseAndStart);
      QVERIFY(m.tr == Json::parse(R"({"pause":true})"));
    }
    QVERIFY(!ctl().editMode);
    QTRY_VERIFY(shown("drawerButton"));
  }

  // However edit mode ends, by any batch action (its sheet answered) or by Escape or the back
  // button, nothing of it stays over the grid: no popup is left open, and the wheel and a click
  // where the batch menu was reach the grid and the card below.
  void leavingEditModeLeavesNothingOverTheGrid_data() {
    QTest::addColumn<int>("action");          // a BatchAction; -1: Escape, -2: the back button
    QTest::addColumn<QString>("sheet");       // the sheet the action asks with
    QTest::addColumn<QStringList>("answer");  // its items clicked, "name=text" typed
    const QList<std::tuple<BatchAction, QString, QStringList>> actions{
        {BatchAction::start, {}, {}},
        {BatchAction::pause, {}, {}},
        {BatchAction::remove, "confirmRemoveCard", {"confirmButton"}},
        {BatchAction::reannounce, {}, {}},
        {BatchAction::reverify, {}, {}},
        {BatchAction::speedLimit, "speedLimitCard", {"downloadInput=100", "speedLimitConfirm"}},
        {BatchAction::setCategory, "changeCategoryCard", {"categoryRow_A"}},
        {BatchAction::changeLocation,
         "changeLocationCard",
         {"newLocationField=/new", "changeLocationButton"}},
    };
    // The rows are named after the actions, so a failure tells which way of leaving edit mode left
    // something behind.
    for (const auto& [action, sheet, answer] : actions)
      QTest::newRow(batchActionNames.name(action)) << int(action) << sheet << answer;
    QTest::newRow("Escape") << -1 << QString() << QStringList{};
    QTest::newRow("back button") << -2 << QString() << QStringList{};
  }
  void leavingEditModeLeavesNothingOverTheGrid() {
    QFETCH(int, action);
    QFETCH(QStringList, answer);
    // Enough cards on one server to fill the window, and a category for it.
    QList<TaskPtr>& tr = ctl().tasksByNas["tr"];
    // The sixty extra tasks get the ids 10 to 69, clear of the 1 and 2 that t1 and t2 have.
    for (int i = 0; i < 60; ++i)
      tr.append(probeTask("tr", QStringLiteral("f%1").arg(i), qint64(i + 10)));
    ctl().nasList[0].tmp->categories = {Category{"A", "/a"}};
    ctl().buildTaskList();
    // The window is shared by all rows, and the row before has scrolled the grid. Without this the
    // check for `contentY` above 0 would pass with no wheel movement at all.
    findItem(window_->contentItem(), "taskGridFlickable")->setProperty("contentY", 0);
    ctl().setEditMode();
    // Both tasks are on one Transmission server, because the data also runs the location and
    // category actions, which a mixed selection would disable.
    ctl().editModeSelect({{"t1", "tr"}, {"t2", "tr"}});
    QVERIFY(click("batchButton"));
    QTRY_VERIFY(opened("batchMenu"));
    auto* menu = popup("batchMenu")->property("contentItem").value<QQuickItem*>();
    // Measured while the menu is open, as the place is needed after it has closed, for the wheel
    // and the click.
    const QRectF menuArea = menu->mapRectToScene(menu->boundingRect());

    if (action >= 0) {
      QVERIFY(click(QStringLiteral("batchItem_%1").arg(action)));
    } else if (action == -1) {
      // The first Escape closes the menu, the second leaves edit mode.
      QTest::keyClick(window_, Qt::Key_Escape);
      QTRY_COMPARE(openPopups(), QStringList{});
      QTest::keyClick(window_, Qt::Key_Escape);
    } else {
      // With the menu still open.
      QVERIFY(click("searchButton"));
    }
    QFETCH(QString, sheet);
    if (!sheet.isEmpty()) QTRY_VERIFY2(opened(sheet), qPrintable(sheet));
    for (const QString& step : answer) {
      // "downloadInput=100" clicks downloadInput and then types 100 into what the click focused. A
      // step without "=" has an empty second part, so it is just a click.
      const QString name = step.section(u'=', 0, 0);
      QVERIFY(click(name));
      for (const QChar c : step.section(u'=', 1)) QTest::keyClick(window_, c.toLatin1());
    }
    QTRY_VERIFY(!ctl().editMode);
    QTRY_COMPARE(openPopups(), QStringList{});

    QQuickItem* flickable = shown("taskGridFlickable");
    QVERIFY(flickable);
    // Turned in the middle of where the menu was. If an invisible popup or overlay were left
    // there, it would take the wheel and the grid would stay at 0.
    turnWheelAt(window_, menuArea.center(), -2);
    QTRY_VERIFY(flickable->property("contentY").toDouble() > 0);

    // A card in the menu's place opens its details.
    QSignalSpy asked(SheetHost::instance(), &SheetHost::openRequested);
    QRectF spot;
    for (const TaskPtr& t : std::as_const(ctl().shownTasks)) {
      QQuickItem* card = cardOf(t);
      if (!card || !card->isVisible()) continue;
      // Looks for a card that overlaps the menu's old place by more than 8 pixels each way, so
      // that the click lands well inside both. The size is checked again after the loop, which may
      // end without finding one.
      spot = card->mapRectToScene(card->boundingRect()).intersected(menuArea);
      if (spot.width() > 8 && spot.height() > 8) break;
    }
    QVERIFY(spot.width() > 8 && spot.height() > 8);
    QTest::mouseClick(window_, Qt::LeftButton, {}, spot.center().toPoint());
    QTRY_COMPARE(asked.size(), 1);
    // Opening the details also shows that the card is out of edit mode, where a click would select
    // the task.
    QCOMPARE(asked.first().at(1).toString(), QStringLiteral("TaskDetailView"));
    QTRY_VERIFY(opened("taskDetailView"));
    QVERIFY(closePopup("taskDetailView"));
  }

  void theSelectAllButtonShowsTheSelection() {
    ctl().setEditMode();
    QVERIFY(click("selectAllButton"));
    QCOMPARE(text("selectionCounter"), QStringLiteral("5/5"));
    QCOMPARE(shown("selectAllButton")->property("iconName").toString(),
             QStringLiteral("check_circle"));
    // Takes t1 out of the full selection, leaving 4 of 5, and the icon has to change from the one
    // for "all" to the one for "partial".
    ctl().editModeSelect({{"t1", "tr"}});
    QCOMPARE(shown("selectAllButton")->property("iconName").toString(), QStringLiteral("tonality"));
  }

  void aDrawerTapFlipsTheServer() {
    QVERIFY(click("drawerButton"));
    QTRY_VERIFY(opened("taskListDrawer"));
    QTRY_VERIFY(shownEverywhere("nasTile_tr"));
    // Its probe is no worker to stop.
    ctl().workers.removeIf([](const WorkerModel& w) { return w.nas.uuid == "tr"; });
    QVERIFY(click("nasTile_tr"));
    QVERIFY(!ctl().nasList[0].enabled);
    QTRY_COMPARE(shownEverywhere("nasTile_tr")->property("statusIcon").toString(),
                 QStringLiteral("radio_button_unchecked"));
    // The drawer stays open after a tap, so the same tile can be tapped again. The second tap must
    // bring back both the enabled flag and the icon.
    QVERIFY(click("nasTile_tr"));
    QVERIFY(ctl().nasList[0].enabled);
    QTRY_COMPARE(shownEverywhere("nasTile_tr")->property("statusIcon").toString(),
                 QStringLiteral("check_circle"));
    QVERIFY(closePopup("taskListDrawer"));
  }

  void aLongPressSendsTheKindsCommand_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("mission");  // -1: none, a red snack bar instead
    QTest::addColumn<bool>("rightClick");
    // Three servers by two gestures make six rows: the right click is the mouse's way to the long
    // press and must give the same result.
    for (const bool rightClick : {false, true}) {
      const char* how = rightClick ? ", right click" : ", long press";
      QTest::addRow("Transmission%s", how)
          << "tr" << int(MissionType::setGlobalSpeedLimit) << rightClick;
      QTest::addRow("qBittorrent%s", how)
          << "qb" << int(MissionType::toggleSpeedLimitsMode) << rightClick;
      QTest::addRow("aria2%s", how) << "ar" << -1 << rightClick;
    }
  }
  void aLongPressSendsTheKindsCommand() {
    QFETCH(QString, server);
    QFETCH(int, mission);
    QFETCH(bool, rightClick);
    // Set directly because the probes do not log in, and a long press on a server that is not
    // logged in does nothing.
    for (NasModel& n : ctl().nasList) n.tmp->loggedIn = true;
    QVERIFY(click("drawerButton"));
    QTRY_VERIFY(opened("taskListDrawer"));
    QTRY_VERIFY(shownEverywhere("nasTile_" + server));
    const QPoint at = centerOf(shownEverywhere("nasTile_" + server)).toPoint();
    if (rightClick) {
      QTest::mouseClick(window_, Qt::RightButton, {}, at);
    } else {
      QTest::mousePress(window_, Qt::LeftButton, {}, at);
      // Held for 1.1 seconds, longer than a press may last and still be a tap. Release too early
      // and the server would be switched off instead.
      QTest::qWait(1100);
      QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
    }
    const QList<SentMission> sent = probes_.sent(mission < 0 ? 0 : 1);
    // A long press is not also a tap.
    QVERIFY(ctl().nasList[0].enabled && ctl().nasList[1].enabled && ctl().nasList[2].enabled);
    if (mission < 0) {
      QVERIFY(sent.isEmpty());
      // The first 11 characters are exactly "The current"; the rest names the command and the
      // server and is checked in full in the model's test.
      QTRY_COMPARE(text("snackMessage").left(11), QStringLiteral("The current"));
    } else {
      QCOMPARE(sent.size(), 1);
      QCOMPARE(sent[0].server, server);
      QCOMPARE(int(sent[0].type), mission);
      // The probes start with the alternative limit off, so the flip sends true. The qBittorrent
      // row also has its value in the `tr` arguments.
      QVERIFY(sent[0].tr == Json::parse(R"({"alt-speed-enabled":true})"));
    }
    QVERIFY(closePopup("taskListDrawer"));
  }

  void aSwipeThenCancelKeepsTheServer() {
    QVERIFY(click("drawerButton"));
    QTRY_VERIFY(opened("taskListDrawer"));
    QTRY_VERIFY(shownEverywhere("nasTile_qb"));
    QQuickItem* tile = shownEverywhere("nasTile_qb");
    // From the tile's middle (the edit button takes presses at its right end) to the left.
    const QPointF from = tile->mapToScene(QPointF(tile->width() * 0.7, tile->height() / 2));
    QTest::mousePress(window_, Qt::LeftButton, {}, from.toPoint());
    // Moves 260 pixels to the left in steps of 10, enough for the tile to count as swiped and ask
    // about the delete.
    for (int dx = 10; dx <= 260; dx += 10)
      QTest::mouseMove(window_, (from - QPointF(dx, 0)).toPoint(), 5);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, (from - QPointF(260, 0)).toPoint());
    QObject* swipe = tile->property("swipe").value<QObject*>();
    QTRY_VERIFY(opened("confirmCard"));
    QCOMPARE(text("confirmText"), S::current().removeOrNot());
    QVERIFY(click("sheetCancel"));
    QTRY_VERIFY(!popup("confirmCard"));
    // Gives a delete that was wrongly carried out after the cancel time to show before the list is
    // checked.
    QTest::qWait(300);
    QCOMPARE(ctl().nasList.size(), 3);
    QCOMPARE(ctl().nasList[1].uuid, QStringLiteral("qb"));
    // The tile has to slide back to its closed place once the question is cancelled, or it would
    // stay half removed although its server is kept.
    QTRY_COMPARE(swipe->property("position").toReal(), 0.0);
    QVERIFY(closePopup("taskListDrawer"));
  }

  void theEditButtonOpensTheEditorForItsServer() {
    QSignalSpy asked(SheetHost::instance(), &SheetHost::openRequested);
    QVERIFY(click("drawerButton"));
    QTRY_VERIFY(opened("taskListDrawer"));
    QTRY_VERIFY(shownEverywhere("nasTile_qb"));
    QQuickItem* edit = findVisibleItem(shownEverywhere("nasTile_qb"), "nasEdit");
    QVERIFY(edit);
    clickItem(window_, edit);
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(asked.first().at(1).toString(), QStringLiteral("NasConfView"));
    // The signal's arguments are the request's id, the sheet's name and its properties, so the
    // uuid is found in the third.
    QCOMPARE(asked.first().at(2).toMap().value("nasUuid").toString(), QStringLiteral("qb"));
    QTRY_VERIFY(opened("nasConfView"));
    QVERIFY(closePopup("nasConfView"));
    QCOMPARE(ctl().nasList.size(), 3);
    QVERIFY(closePopup("taskListDrawer"));
  }

  void theFilterButtonFollowsTheSetting() {
    QVERIFY(shown("filterButton"));
    ctl().globalConfig.filter.showTopFilterBtn = false;
    ctl().notifyListeners();
    QTest::qWait(30);
    QVERIFY(!shown("filterButton"));
    // The setting has to hold in edit mode too: entering it does not bring the button back, and
    // turning the setting on shows it there without leaving.
    ctl().setEditMode();
    QTest::qWait(30);
    QVERIFY(!shown("filterButton"));
    ctl().globalConfig.filter.showTopFilterBtn = true;
    ctl().notifyListeners();
    QTest::qWait(30);
    QVERIFY(shown("filterButton"));
  }

  // However the filter sheet closes, the grid, its title and the filter mark show the filter it
  // stored, both when a tap narrows the list and when "Reset filters" widens it again.
  void closingTheFilterSheetShowsTheStoredFilter_data() {
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<bool>("narrow");  // tick Seeding on the whole list, or reset a seeding filter
    // Four ways of closing by two starting points make eight rows, since the stored filter must
    // not depend on how the sheet goes away.
    for (const char* how : {"Cancel", "outside click", "Escape", "Refresh Task List"}) {
      QTest::addRow("%s after a tick", how) << how << true;
      QTest::addRow("%s after a reset", how) << how << false;
    }
  }
  void closingTheFilterSheetShowsTheStoredFilter() {
    QFETCH(QString, closeBy);
    QFETCH(bool, narrow);
    auto seeding = probeTask("tr", "t1", qint64(1));
    // A stalled upload counts as seeding, and this makes t1 the one seeding task. The grid thus
    // starts with 5 tasks when the test narrows it and with 1 when it resets the filter.
    seeding->status = TorrentStatus::stalledUP;
    ctl().tasksByNas["tr"][0] = seeding;
    Filter filter = ctl().globalConfig.filter;
    filter.seletedStatus = narrow ? QList<FilterStatus>{} : QList{FilterStatus::seeding};
    FilterExt::setFilterByAttribute(ctl(), filter);
    auto* grid = qobject_cast<TaskGridView*>(findItem(window_->contentItem(), "taskGridView"));
    QTRY_COMPARE(grid->model()->count(), narrow ? 5 : 1);

    QVERIFY(click("filterButton"));
    QTRY_VERIFY(opened("filterSelectionCard"));
    QVERIFY(click(narrow ? "filterEntry_0_seeding" : "filterReset"));
    // Checked with the sheet still open: the page's mark follows the tap at once and does not wait
    // for the sheet to close.
    QTRY_COMPARE(bool(shown("filterSummary")), narrow);
    if (closeBy == "Cancel") {
      QVERIFY(click("sheetCancel"));
    } else if (closeBy == "outside click") {
      // Clicks near the top edge of the window, above the sheet.
      QTest::mouseClick(window_, Qt::LeftButton, {}, QPoint(window_->width() / 2, 8));
    } else if (closeBy == "Escape") {
      QTest::keyClick(window_, Qt::Key_Escape);
    } else {
      QVERIFY(click("filterRefresh"));
    }
    QTRY_VERIFY(!popup("filterSelectionCard"));

    // The reverse of the starting count, so a grid that was not refreshed on closing fails in both
    // directions. The provider's list, the grid's model and the title are each compared, as any of
    // them could lag behind the others.
    const int count = narrow ? 1 : 5;
    QCOMPARE(ctl().shownTasks.size(), count);
    QCOMPARE(grid->model()->count(), count);
    const QString label = narrow ? S::current().filteredTasks() : S::current().alltasks();
    QCOMPARE(text("listTitle"), QStringLiteral("%1 (%2)").arg(label).arg(count));
    QCOMPARE(bool(shown("filterSummary")), narrow);
  }

  void theFilterSheetStoresATapAndRefreshes() {
    QVERIFY(click("filterButton"));
    QTRY_VERIFY(opened("filterSelectionCard"));
    QVERIFY(click("filterEntry_0_paused"));
    QCOMPARE(ctl().globalConfig.filter.seletedStatus, QList<FilterStatus>{FilterStatus::paused});
    QTRY_VERIFY(shownEverywhere("filterMark_inbox"));
    QVERIFY(shown("filterSummary"));
    // A second tap on the same entry takes it out again and leaves an empty list, which means no
    // status filter.
    QVERIFY(click("filterEntry_0_paused"));
    QVERIFY(ctl().globalConfig.filter.seletedStatus.isEmpty());
    QVERIFY(click("filterTab_5"));
    // The name holds the tab number and then the entry's key. The tab is opened first, because
    // `click` finds visible items only.
    QVERIFY(click("filterEntry_5_1"));
    QCOMPARE(ctl().globalConfig.filter.sortStatus, SortStatus::title);
    QVERIFY(click("filterRefresh"));
    QTRY_VERIFY(!popup("filterSelectionCard"));
    // The sort choice has reached the shown list through the refresh. t2 leads it, so one tap on
    // this entry sorts the titles downwards.
    QCOMPARE(ctl().shownTasks.first()->title, QStringLiteral("t2"));
    ctl().globalConfig.filter.sortStatus.reset();
  }
};

int main(int argc, char** argv) {
  // Made before the test object and therefore destroyed after it, so the window and its services
  // do not outlive the application. The value returned from `qExec` is the number of failed tests,
  // which makes the exit code non-zero on a failure.
  QApplication app(argc, argv);
  TestTaskListPage test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_task_list_page.moc"
