// The window's shell clicked through as a user would: the legal notice at the first start, the
// bottom navigation, the confirmation sheets, the clear button, the shimmer and the return to the
// foreground (the window minimised or hidden and shown again, not a change of focus).
#include "data/taskctl.h"
#include "index/index_view_model.h"
#include "index/sheet_host.h"
#include "isolate/port_hub.h"
#include "main_window_loader.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSignalSpy>

// Tests the window's shell by clicking items by name and by calling SheetHost and IndexViewModel
// directly. The first two slots open windows of their own to go through the legal notice, with
// services_ carrying the stored preferences from one window to the next. The window left open then
// serves the navigation, sheet, button and shimmer slots. For the return to the foreground,
// ReloadRecorder puts workers into the shared state and notes the reloads that reach them; that
// slot destroys the window, and the next one opens a new one.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {
// The number of the type names the server, so tr gives "nas-0" and "NAS0", qb "nas-1" and aria2
// "nas-2". Two servers of one type would share a uuid.
NasModel server(NasType type) {
  NasModel nas;
  nas.uuid = QStringLiteral("nas-%1").arg(int(type));
  nas.title = QStringLiteral("NAS%1").arg(int(type));
  nas.type = type;
  return nas;
}
/// Workers for `servers` whose inboxes record the full-list reloads asked of them, plus one
/// starting worker whose inbox is not known yet; taken out of the state object again at the end.
struct ReloadRecorder {
  ReloadRecorder(TaskCtlProvider& ctl, const QList<NasModel>& servers) : ctl(ctl) {
    for (const NasModel& nas : servers) {
      // The handler keeps this, so the recorder must stay where it was built, and a copy of nas,
      // since the loop variable is gone when messages arrive. Messages of another kind, and
      // reloads without a true fullUpdate, are passed over. The member is written as this->servers
      // because the constructor's parameter has the same name.
      inboxes << PortHub::instance().open(&receiver, [this, nas](PortMessage m) {
        const auto* msg = std::get_if<WorkerMsg>(&m);
        const auto* mission = msg ? std::get_if<MissionDataModel>(&msg->data) : nullptr;
        if (mission && mission->type == MissionType::reloadTaskList && mission->arguments() &&
            mission->arguments()->value("fullUpdate", false))
          this->servers << nas.uuid;
      });
      ctl.workers.append(WorkerModel{nas, inboxes.last(), 0, nullptr});
    }
    // Given a uuid of its own, as it would otherwise share "nas-0" with the tr server. With no
    // inbox it can receive nothing, so it tests that a reload copes with an empty optional.
    NasModel starting = server(NasType::tr);
    starting.uuid = QStringLiteral("nas-starting");
    ctl.workers.append(WorkerModel{starting, std::nullopt, 0, nullptr});
  }
  // Empties the whole worker list, not just the recorder's entries, before the ports are closed,
  // so no worker is left holding a closed inbox.
  ~ReloadRecorder() {
    ctl.workers.clear();
    for (PortId p : std::as_const(inboxes)) PortHub::instance().close(p);
  }
  TaskCtlProvider& ctl;
  QObject receiver;
  QList<PortId> inboxes;
  QStringList servers;
};
}  // namespace

class TestShell : public QObject {
  Q_OBJECT

  WindowServices services_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;

  // Destroys the old window before loading the next, so two never share services_ at once.
  // Pointers into the old window, window_ among them, are invalid until this has finished. A
  // failed check leaves this helper alone, not the slot that called it.
  void openWindow() {
    engine_.reset();
    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }
  QQuickItem* item(const QString& name) {
    QQuickItem* found = findItem(window_->contentItem(), name);
    if (!found) qWarning() << "no item" << name;
    return found;
  }
  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  void click(const QString& name) {
    QTest::qWait(20);  // lets the window lay out what changed
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable(name));
    clickItem(window_, target);
  }
  QObject* popup(const QString& name) { return window_->findChild<QObject*>(name); }
  /// Waits until the sheet called `name` has risen.
  bool sheetOpened(const QString& name) {
    QObject* sheet = popup(name);
    return sheet && sheet->property("opened").toBool();
  }
  bool noticeOpen() {
    QObject* notice = popup(QStringLiteral("legalNotice"));
    return notice && notice->property("opened").toBool();
  }
  // Looked up anew on each call, because openWindow replaces the home view and its model.
  IndexViewModel* home() {
    return item(QStringLiteral("indexView"))->property("model").value<IndexViewModel*>();
  }
  QStringList navigationPages() {
    QStringList pages;
    for (const QVariant& v : home()->navigationItems()) pages << v.toMap().value("page").toString();
    return pages;
  }
  TaskCtlProvider& ctl() { return *StateContainer::instance(); }

 private slots:
  // Makes the first window a first start. The window itself is opened by the slots, since the
  // preference has to be gone before loading.
  void initTestCase() { services_.prefs.values.remove(QStringLiteral("agree")); }
  // A binding that loops is re-evaluated in vain, and may settle on a wrong value.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected"))); }

  void exitEndsTheProcessAndStoresNothing() {
    openWindow();
    QTRY_VERIFY(noticeOpen());
    // Counted once the notice is up, so that writes made while starting do not matter, only those
    // the exit button might cause.
    const int writes = services_.prefs.writes;
    click(QStringLiteral("legalNoticeExit"));
    QCOMPARE(services_.processExit.codes, QList<int>{0});
    QCOMPARE(services_.prefs.writes, writes);
    QVERIFY(!services_.prefs.contains(QStringLiteral("agree")));
  }

  void agreeIsStoredAndTheNoticeNeverComesAgain() {
    openWindow();
    QTRY_VERIFY(noticeOpen());
    click(QStringLiteral("privacyPolicy"));
    QCOMPARE(services_.browser.opened, QList<QUrl>{QUrl(IndexViewModel::privacyPolicyUrl())});
    QVERIFY(noticeOpen());
    click(QStringLiteral("legalNoticeAgree"));
    QTRY_VERIFY(!noticeOpen());
    QCOMPARE(services_.prefs.boolean(QStringLiteral("agree")), std::optional<bool>(true));
    // The one code comes from the exit slot before this; agreeing must not add another.
    QCOMPARE(services_.processExit.codes.size(), 1);

    openWindow();
    // The notice takes a moment to appear, as the waits above show, so its absence means something
    // only after a pause.
    QTest::qWait(200);
    QVERIFY(!noticeOpen());
  }

  void navigationFollowsTheFeedSetting() {
    QCOMPARE(navigationPages(), (QStringList{"tasks", "rss", "more"}));
    click(QStringLiteral("nav_more"));
    QCOMPARE(home()->currentPage(), QStringLiteral("more"));
    QVERIFY(shown(QStringLiteral("ProfileView")));
    QCOMPARE(ctl().pageIndex, 2);

    ctl().changeRssViewEnable(false);
    QCOMPARE(navigationPages(), (QStringList{"tasks", "more"}));
    QVERIFY(!shown(QStringLiteral("nav_rss")));
    QCOMPARE(home()->currentPage(), QStringLiteral("more"));
    // The same page under a new index: "more" was third of three, index 2, and is now second of
    // two, index 1.
    QCOMPARE(ctl().pageIndex, 1);
    click(QStringLiteral("nav_tasks"));
    QVERIFY(shown(QStringLiteral("TaskListView")));
    ctl().changeRssViewEnable(true);
    QCOMPARE(navigationPages(), (QStringList{"tasks", "rss", "more"}));
  }

  void tappingTheCurrentTasksItemOpensTheFilterSheetWhenAsked() {
    QSignalSpy opened(SheetHost::instance(), &SheetHost::openRequested);
    click(QStringLiteral("nav_tasks"));
    QCOMPARE(opened.size(), 0);
    // With the flag set, tapping the tasks item while its page is current asks for the sheet. The
    // double tap on "more" below leaves the count at 1, so the flag concerns the tasks item alone.
    ctl().globalConfig.filter.useNavFilterBtn = true;
    click(QStringLiteral("nav_tasks"));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(1).toString(), QStringLiteral("FilterSelectionCard"));
    click(QStringLiteral("nav_more"));
    click(QStringLiteral("nav_more"));
    QCOMPARE(opened.size(), 1);
    click(QStringLiteral("nav_tasks"));
    ctl().globalConfig.filter.useNavFilterBtn = false;
    // Closing a sheet answers it, so nobody waits for it.
    QTRY_VERIFY([&] {
      for (QObject* sheet : window_->findChildren<QObject*>(QStringLiteral("filterSelectionCard")))
        QMetaObject::invokeMethod(sheet, "close");
      return SheetHost::instance()->pendingCount() == 0;
    }());
  }

  void confirmCardAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answered");
    QTest::newRow("confirm") << "confirmButton" << true;
    QTest::newRow("cancel") << "sheetCancel" << false;
    QTest::newRow("tap outside") << "outside" << false;
  }
  void confirmCardAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, answered);
    // The outer optional tells whether the callback has run, the inner one what it was given: true
    // for confirm, nothing for cancel or a tap outside. A single optional could not tell a
    // dismissed sheet from one still open.
    std::optional<std::optional<bool>> result;
    SheetHost::instance()->confirmCard(QStringLiteral("Delete NAS1?"), SheetAccent::primary,
                                       [&](std::optional<bool> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("confirmCard")));
    QCOMPARE(shown(QStringLiteral("confirmText"))->property("text").toString(),
             QStringLiteral("Delete NAS1?"));
    QCOMPARE(shown(QStringLiteral("confirmButton"))->property("text").toString(),
             QStringLiteral("CONFIRM"));
    if (how == QLatin1String("outside"))
      QTest::mouseClick(window_, Qt::LeftButton, {}, QPoint(window_->width() / 2, 10));
    else
      click(how);
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->has_value(), answered);
    if (answered) QCOMPARE(**result, true);
    QTRY_VERIFY(!popup(QStringLiteral("confirmCard")));
  }

  void confirmRemoveCardAnswers_data() {
    QTest::addColumn<int>("nasType");  // -1: no server given
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<bool>("deleteLocalData");
    QTest::newRow("untouched") << -1 << false << false;
    QTest::newRow("switch on") << -1 << true << true;
    // The switch is clicked but stays off, because it is disabled for an aria2 server; the
    // expected value is therefore false although toggle is true.
    QTest::newRow("aria2 task from its server") << int(NasType::aria2) << true << false;
    QTest::newRow("qBittorrent server") << int(NasType::qb) << true << true;
  }
  void confirmRemoveCardAnswers() {
    QFETCH(int, nasType);
    QFETCH(bool, toggle);
    std::optional<NasModel> nas;
    if (nasType >= 0) nas = server(NasType(nasType));
    std::optional<std::optional<RemoveChoice>> result;
    SheetHost::instance()->confirmRemoveCard(QStringLiteral("[ubuntu.iso]\nRemove?"),
                                             SheetAccent::red, std::nullopt, nas,
                                             [&](std::optional<RemoveChoice> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("confirmRemoveCard")));
    QQuickItem* toggleSwitch = shown(QStringLiteral("deleteLocalDataSwitch"));
    QCOMPARE(toggleSwitch->isEnabled(), nasType != int(NasType::aria2));
    QVERIFY(!shown(QStringLiteral("removeCount")));
    if (toggle) clickItem(window_, toggleSwitch);
    click(QStringLiteral("confirmButton"));
    QTRY_VERIFY(result.has_value());
    QVERIFY(result->has_value());
    QCOMPARE((*result)->remove, true);
    QTEST((*result)->deleteLocalData, "deleteLocalData");
    QTRY_VERIFY(!popup(QStringLiteral("confirmRemoveCard")));
  }

  void confirmRemoveCardShowsTheCountAndCancels() {
    std::optional<std::optional<RemoveChoice>> result;
    // A count of 0 is still a count and is shown. The slot before passes nullopt, and there the
    // item must be hidden.
    SheetHost::instance()->confirmRemoveCard(QStringLiteral("Remove 0 download tasks in bulk."),
                                             SheetAccent::red, 0, std::nullopt,
                                             [&](std::optional<RemoveChoice> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("confirmRemoveCard")));
    QCOMPARE(shown(QStringLiteral("removeCount"))->property("text").toString(),
             QStringLiteral("!!! 0 !!!"));
    click(QStringLiteral("sheetCancel"));
    QTRY_VERIFY(result.has_value());
    QVERIFY(!result->has_value());
  }

  void clearButtonShrinksAwayAndTicksOnce() {
    QQmlComponent component(engine_.get());
    component.setData(
        "import Morvik\nTextFromClearBotton { property int presses: 0; shown: true; size: 26;"
        " onPressed: presses += 1 }",
        QUrl());
    std::unique_ptr<QQuickItem> button(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(button, qPrintable(component.errorString()));
    // Sets the visual parent alone; ownership stays with the unique_ptr, which destroys the item
    // at the end of the slot, while the window and the engine still live.
    button->setParentItem(window_->contentItem());
    button->setZ(10);
    button->setPosition(QPointF(20, 100));
    QCOMPARE(button->width(), 26.0);
    const int ticks = services_.haptics.ticks;
    clickItem(window_, button.get());
    QCOMPARE(services_.haptics.ticks, ticks + 1);
    QCOMPARE(button->property("presses").toInt(), 1);

    button->setProperty("shown", false);
    // Catches the button partway through shrinking. A scale strictly between 0 and 1 shows that it
    // is animated; a jump would already read 0.
    QTest::qWait(100);
    const qreal midway = button->scale();
    QVERIFY2(midway > 0 && midway < 1, qPrintable(QString::number(midway)));
    QTRY_COMPARE(button->scale(), 0.0);
    QVERIFY(!button->isEnabled());
    // Aimed at the button after it has shrunk to nothing: neither the tick nor the press count may
    // move.
    clickItem(window_, button.get());
    QCOMPARE(services_.haptics.ticks, ticks + 1);
    QCOMPARE(button->property("presses").toInt(), 1);

    button->setProperty("shown", true);
    QTRY_COMPARE(button->scale(), 1.0);
  }

  // The highlight passes over the content's own pixels and never paints the space around it.
  void shimmerSweepsOverTheContentOnly() {
    QQmlComponent component(engine_.get());
    component.setData(
        "import QtQuick\nimport Morvik\n"
        "Rectangle { width: 300; height: 40; color: 'white'\n"
        "  Shimmer { width: 300; baseColor: 'blue'; highlightColor: 'red'\n"
        "    content: Item { property color tint; implicitHeight: 40\n"
        "      Rectangle { x: 200; width: 100; height: 40; color: parent.tint } } } }",
        QUrl());
    std::unique_ptr<QQuickItem> block(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(block, qPrintable(component.errorString()));
    block->setParentItem(window_->contentItem());
    block->setZ(100);
    block->setPosition(QPointF(0, 100));

    bool highlighted = false;
    // 24 frames with 100 ms before each span at least 2.4 s, time for the highlight to come past.
    for (int frame = 0; frame < 24; ++frame) {
      QTest::qWait(100);
      const QImage shot = window_->grabWindow();
      // Row 120 cuts through the block, which covers y 100 to 140. Its content paints from x 200
      // on, so the pixels left of that must stay pure white in each frame. Image pixels are taken
      // for item coordinates, which holds at a device pixel ratio of 1.
      for (int x = 0; x < 200; x += 7) QCOMPARE(QColor(shot.pixel(x, 120)), QColor(Qt::white));
      for (int x = 200; x < 300; x += 3) {
        const QColor c(shot.pixel(x, 120));
        // Blue, red and their mixtures have almost no green, while white has 255, so this catches
        // the background showing through. Red above blue in at least one sample proves that the
        // highlight passed.
        QVERIFY2(c.green() < 40, qPrintable(c.name()));
        highlighted = highlighted || c.red() > c.blue();
      }
    }
    QVERIFY(highlighted);
  }

  /// Each event of a sequence: "app:" and an application state, or "window:" and a visibility.
  void returnsToTheForeground_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("returns");
    QTest::newRow("the start") << QStringList{"window:shown", "app:active"} << 0;
    QTest::newRow("focus on another window and back")
        << QStringList{"app:inactive", "app:active", "app:inactive", "app:active"} << 0;
    QTest::newRow("minimised and restored")
        << QStringList{"app:inactive", "window:minimized", "window:shown", "app:active"} << 1;
    QTest::newRow("hidden and shown") << QStringList{"window:hidden", "window:shown"} << 1;
    QTest::newRow("application hidden") << QStringList{"app:hidden", "app:active"} << 1;
    QTest::newRow("application suspended") << QStringList{"app:suspended", "app:active"} << 1;
    // Both at once come back once, when both are back.
    QTest::newRow("window and application away")
        << QStringList{"window:minimized", "app:hidden", "window:shown", "app:active"} << 1;
    QTest::newRow("restored, then refocused")
        << QStringList{"window:minimized", "window:shown", "app:inactive", "app:active"} << 1;
    // The window's return counts one. The suspended application counts the second, and the
    // inactive state on its way back to active must not add a third.
    QTest::newRow("twice") << QStringList{"window:minimized", "window:shown", "app:suspended",
                                          "app:inactive", "app:active"}
                           << 2;
  }
  void returnsToTheForeground() {
    QFETCH(QStringList, events);
    QFETCH(int, returns);
    ReloadRecorder reloads(ctl(),
                           {server(NasType::tr), server(NasType::qb), server(NasType::aria2)});
    // The window's own home view must not answer the test's state changes.
    engine_.reset();
    IndexViewModel fresh(&ctl(), nullptr);
    // Sets a known starting point, active and visible, so the events are judged as changes from
    // it.
    fresh.applicationStateChanged(Qt::ApplicationActive);
    fresh.windowVisibilityChanged(QWindow::Windowed);
    for (const QString& event : std::as_const(events)) {
      // "window:minimized" splits into the kind "window" and the target "minimized". An unlisted
      // target falls through to the last case below, suspended or hidden, so a mistyped row would
      // not be reported.
      const QString kind = event.section(':', 0, 0);
      const QString to = event.section(':', 1);
      if (kind == QLatin1String("app")) {
        fresh.applicationStateChanged(to == "active"     ? Qt::ApplicationActive
                                      : to == "inactive" ? Qt::ApplicationInactive
                                      : to == "hidden"   ? Qt::ApplicationHidden
                                                         : Qt::ApplicationSuspended);
      } else {
        fresh.windowVisibilityChanged(to == "shown"       ? QWindow::Windowed
                                      : to == "minimized" ? QWindow::Minimized
                                                          : QWindow::Hidden);
      }
    }
    // A return asks every worker once, in the order of the workers; the starting worker, whose
    // inbox is not known yet, is skipped.
    QStringList expected;
    // For returns 2 the list becomes nas-0, nas-1, nas-2, nas-0, nas-1, nas-2; for 0 it stays
    // empty.
    for (int i = 0; i < returns; ++i)
      expected << "nas-0"
               << "nas-1"
               << "nas-2";
    // Lets the event loop deliver the messages to the inboxes, and also any surplus ones, before
    // the comparison.
    QTest::qWait(50);
    QCOMPARE(reloads.servers, expected);
  }

  // In the window: the focus leaving for another window and coming back reloads nothing; the
  // window minimised and restored reloads every worker once.
  void theWindowMinimisedAndRestoredReloadsOnce() {
    // The slot before destroyed the engine, so window_ has to be set again before it is used.
    openWindow();
    ReloadRecorder reloads(ctl(), {server(NasType::tr), server(NasType::qb)});
    QWindow other;
    other.resize(200, 200);
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window_->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // What the system says when another program's window takes the focus and gives it back.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QTest::qWait(50);
    QCOMPARE(reloads.servers, QStringList());

    window_->showMinimized();
    QTRY_COMPARE(window_->visibility(), QWindow::Minimized);
    // Leaves time for a reload sent on minimising to arrive; it is the return that must cause one,
    // not the leaving.
    QTest::qWait(50);
    QCOMPARE(reloads.servers, QStringList());
    window_->showNormal();
    QTRY_COMPARE(reloads.servers, (QStringList{"nas-0", "nas-1"}));
    // The wait above ends as soon as both names are there. This pause gives a second round time to
    // show up, which would raise the count above 2.
    QTest::qWait(50);
    QCOMPARE(reloads.servers.size(), 2);
  }

  void cleanupTestCase() { engine_.reset(); }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestShell test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_shell.moc"
