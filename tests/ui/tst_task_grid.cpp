// The task grid clicked through as a user would: swipe actions (only a click on the action's own
// button runs it), removal with its sheet, the pull to refresh by drag, wheel and keys, edit-mode
// taps, the reload after the detail screen, how many cards exist, where a new search or filter
// starts, and the mark of a failing server.
#include "data/taskctl.h"
#include "index/sheet_host.h"
#include "main_window_loader.h"
#include "port_probe.h"
#include "task_edit.h"
#include "view/task/task_card_texts.h"
#include "view/task/task_grid_model.h"
#include "view/task/task_grid_view.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QRandomGenerator>
#include <QSignalSpy>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {

QString dumped(const Json& j) {
  return QString::fromStdString(j.dump());
}

NasModel server(const QString& uuid, NasType type) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = uuid.toUpper();
  nas.type = type;
  return nas;
}

std::shared_ptr<TaskModel> task(const QString& nas, const QString& hash, TorrentStatus status,
                                TaskId id) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = hash;
  t->uuid = std::move(id);
  t->title = hash + QStringLiteral(".iso");
  t->status = status;
  t->sizeModel.total = t->sizeModel.selected = 1 << 30;
  t->sizeModel.progress = 0.5;
  t->sizeModel.amountLeft = 1 << 29;
  t->fileModel.savePath = QStringLiteral("/downloads");
  t->dateModel.add = 1714552200;
  return t;
}

struct Mission {
  MissionType type;
  Json args;
};

}  // namespace

class TestTaskGrid : public QObject {
  Q_OBJECT

  WindowServices services_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  QHash<QString, std::shared_ptr<PortProbe>> inboxes_;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QQuickItem* grid() {
    return findItem(window_->contentItem(), QStringLiteral("tasklistTableView"));
  }
  TaskGridView* view() {
    return qobject_cast<TaskGridView*>(findItem(window_->contentItem(), "taskGridView"));
  }
  TaskGridModel* model() { return view()->model(); }
  QQuickItem* flickable() { return findItem(window_->contentItem(), "taskGridFlickable"); }
  QQuickItem* cell(const TaskPtr& t) {
    view()->forceLayout();
    return view()->itemOf(TaskGridModel::keyOf(*t));
  }
  QQuickItem* swipeOf(const TaskPtr& t) { return findItem(cell(t), "taskSwipe"); }
  QList<Mission> missions(const QString& nas) {
    QList<Mission> out;
    for (const WorkerMsg& m : inboxes_[nas]->envelopes(WorkerMsgType::mission)) {
      const auto& r = std::get<MissionDataModel>(m.data);
      out.append({r.type, *r.arguments()});
    }
    return out;
  }
  /// The list reloads asked of a server (the detail page's own requests left out).
  QList<Mission> reloads(const QString& nas) {
    QList<Mission> out;
    for (const Mission& m : missions(nas)) {
      if (m.type == MissionType::reloadTaskList) out.append(m);
    }
    return out;
  }
  void clearProbes() {
    for (auto& p : inboxes_) p->received.clear();
  }
  bool sheetOpened(const QString& name) {
    QObject* sheet = window_->findChild<QObject*>(name);
    return sheet && sheet->property("opened").toBool();
  }
  void drag(QQuickItem* item, QPointF from, QPointF to) {
    const QPoint a = item->mapToScene(from).toPoint();
    const QPoint b = item->mapToScene(to).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 12; ++i) {
      QTest::mouseMove(window_, a + (b - a) * i / 12);
      QTest::qWait(10);
    }
    QTest::mouseRelease(window_, Qt::LeftButton, {}, b);
  }
  void swipeOpen(const TaskPtr& t) {
    QQuickItem* s = swipeOf(t);
    QVERIFY(s);
    drag(s, QPointF(s->width() - 20, s->height() / 2), QPointF(s->width() - 240, s->height() / 2));
    QTRY_COMPARE(s->property("swipe").value<QObject*>()->property("position").toDouble(), -1.0);
  }
  double swipePosition(const TaskPtr& t) {
    return swipeOf(t)->property("swipe").value<QObject*>()->property("position").toDouble();
  }
  /// Pulls the grid by `gesture` ("drag", "wheel", "F5", "Ctrl+R"); `far` past the threshold.
  void pull(const QString& gesture, bool far) {
    QQuickItem* f = flickable();
    if (gesture == QLatin1String("drag"))
      drag(f, QPointF(f->width() / 2, 40), QPointF(f->width() / 2, far ? 340 : 60));
    else if (gesture == QLatin1String("wheel"))
      turnWheel(window_, f, far ? 4 : 1);  // four notches in one turning refresh once
    else if (gesture == QLatin1String("F5"))
      QTest::keyClick(window_, Qt::Key_F5);
    else
      QTest::keyClick(window_, Qt::Key_R, Qt::ControlModifier);
  }
  void clickAction(const TaskPtr& t, const QString& name) {
    QQuickItem* action = findItem(swipeOf(t), name);
    QVERIFY2(action, qPrintable(name));
    clickItem(window_, action);
  }

  /// Scrolls through the whole grid: every card in view stands at its cell and is as high as
  /// it, so no card covers another and none is cut short.
  void checkCardsAtTheirCells() {
    const double page = flickable()->height();
    view()->forceLayout();
    int seen = 0;
    for (double y = 0; y < view()->contentHeight(); y += page * 0.8) {
      flickable()->setProperty("contentY", y);
      view()->forceLayout();
      for (int row = 0; row < model()->count(); ++row) {
        const QQuickItem* item = view()->itemOf(model()->keyAt(row));
        if (!item) continue;
        ++seen;
        const QRectF cell = view()->cellRect(row);
        QVERIFY2(qAbs(item->y() - cell.y()) < 0.5 && qAbs(item->x() - cell.x()) < 0.5,
                 qPrintable(QStringLiteral("row %1 at y %2, its cell at %3")
                                .arg(row)
                                .arg(item->y())
                                .arg(cell.y())));
        QVERIFY2(qAbs(item->height() - cell.height()) < 0.5,
                 qPrintable(QStringLiteral("row %1 is %2 high, its cell %3")
                                .arg(row)
                                .arg(item->height())
                                .arg(cell.height())));
        // The card fills its cell, so its stripe runs down past the date line.
        const QQuickItem* card = findItem(const_cast<QQuickItem*>(item), "taskViewCard");
        QVERIFY(card);
        const QRectF inCell =
            card->mapRectToItem(item, QRectF(0, 0, card->width(), card->height()));
        QVERIFY2(qAbs(inCell.top()) < 0.5 && qAbs(inCell.height() - cell.height()) < 0.5,
                 qPrintable(QStringLiteral("row %1's card spans %2 to %3 of its %4 high cell")
                                .arg(row)
                                .arg(inCell.top())
                                .arg(inCell.bottom())
                                .arg(cell.height())));
      }
    }
    QVERIFY(seen > model()->count() / 2);
    flickable()->setProperty("contentY", 0);
  }

  QList<TaskPtr> tasks_;

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    window_->resize(1100, 760);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    ctl().nasList = {server("tr", NasType::tr), server("ar", NasType::aria2)};
    tasks_ = {task("tr", "downloading", TorrentStatus::downloading, qint64(1)),
              task("tr", "paused", TorrentStatus::pausedDL, qint64(2)),
              task("ar", "noHash", TorrentStatus::stalledUP, QString("gid1")),
              task("ar", "noHash", TorrentStatus::error, QString("gid2"))};
    tasks_[2] = edited(tasks_[2], [](TaskModel& t) { t.gid = "gid1"; });
    tasks_[3] = edited(tasks_[3], [](TaskModel& t) { t.gid = "gid2"; });
    ctl().tasksByNas.insert("tr", tasks_.mid(0, 2));
    ctl().tasksByNas.insert("ar", tasks_.mid(2));
    for (const NasModel& nas : std::as_const(ctl().nasList)) {
      auto probe = std::make_shared<PortProbe>();
      inboxes_.insert(nas.uuid, probe);
      WorkerModel w;
      w.nas = nas;
      w.sendPort = probe->port;
      ctl().workers.append(w);
    }
    ctl().globalConfig.filter.sortStatus = SortStatus::title;
    ctl().globalConfig.filter.descSort = true;  // titles ascending
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 4);
  }
  void cleanupTestCase() { ctl().workers.clear(); }

  void swipeActionSendsStartOrPauseWithATick_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("nas");
    QTest::addColumn<bool>("pause");
    QTest::newRow("downloading pauses") << 0 << "tr" << true;
    QTest::newRow("paused starts") << 1 << "tr" << false;
  }
  void swipeActionSendsStartOrPauseWithATick() {
    QFETCH(int, index);
    QFETCH(QString, nas);
    QFETCH(bool, pause);
    clearProbes();
    const TaskPtr t = tasks_[index];
    swipeOpen(t);
    const int ticks = services_.haptics.ticks;
    clickAction(t, "startOrPauseAction");
    QTRY_COMPARE(missions(nas).size(), 1);
    const Mission m = missions(nas).first();
    QCOMPARE(m.type, MissionType::pauseAndStart);
    QCOMPARE(dumped(m.args["uuids"]), dumped(Json::array({taskIdJson(t->uuid)})));
    for (const char* kind : {"additionalTr", "additionalQb", "additionalAria2"})
      QCOMPARE(dumped(m.args[kind]), dumped((Json{{"pause", pause}})));
    QCOMPARE(services_.haptics.ticks, ticks + 1);
    QTRY_COMPARE(swipeOf(t)->property("swipe").value<QObject*>()->property("position").toDouble(),
                 0.0);
  }

  // aria2 neither pauses nor resumes a finished or failed download: its pane offers removal
  // alone.
  void anAria2DownloadThatEndedOffersNoStartOrPause() {
    for (const int index : {2, 3}) {
      const TaskPtr t = tasks_[index];
      swipeOpen(t);
      QQuickItem* action = findItem(swipeOf(t), "startOrPauseAction");
      QVERIFY(action);
      QVERIFY(!action->isVisible());
      QVERIFY(findItem(swipeOf(t), "removeAction")->isVisible());
      QMetaObject::invokeMethod(swipeOf(t)->property("swipe").value<QObject*>(), "close");
      QTRY_COMPARE(swipePosition(t), 0.0);
    }
  }

  void openingOnePaneClosesTheOther() {
    swipeOpen(tasks_[0]);
    swipeOpen(tasks_[1]);
    QTRY_COMPARE(swipePosition(tasks_[0]), 0.0);
    QMetaObject::invokeMethod(grid(), "closeOpenSwipe");
    QTRY_COMPARE(swipePosition(tasks_[1]), 0.0);
  }

  // An open pane slides its card away inside its own cell: nothing is drawn over the card to its
  // left or the gap between them.
  void anOpenPaneDrawsNothingOverTheCardBeside() {
    view()->forceLayout();
    TaskPtr right;
    QRectF cellRight, cellLeft;
    for (const TaskPtr& t : std::as_const(tasks_)) {
      const QRectF r = view()->cellRect(model()->rowOf(TaskGridModel::keyOf(*t)));
      if (r.x() > cellRight.x()) {
        right = t;
        cellRight = r;
      }
    }
    for (const TaskPtr& t : std::as_const(tasks_)) {
      const QRectF r = view()->cellRect(model()->rowOf(TaskGridModel::keyOf(*t)));
      if (r.right() < cellRight.left() && r.top() < cellRight.bottom() &&
          r.bottom() > cellRight.top())
        cellLeft = r;
    }
    QVERIFY(right && !cellLeft.isEmpty());
    const QRectF beside(cellLeft.left(), std::max(cellLeft.top(), cellRight.top()),
                        cellRight.left() - cellLeft.left(),
                        std::min(cellLeft.bottom(), cellRight.bottom()) -
                            std::max(cellLeft.top(), cellRight.top()));
    // Inside the pixels that the right card's own edge may share.
    const QRect inWindow = view()->mapRectToScene(beside.adjusted(0, 0, -2, 0)).toRect();
    const QImage before = window_->grabWindow().copy(inWindow);
    swipeOpen(right);
    QTest::qWait(50);
    QVERIFY(window_->grabWindow().copy(inWindow) == before);
    QMetaObject::invokeMethod(grid(), "closeOpenSwipe");
    QTRY_COMPARE(swipePosition(right), 0.0);
  }

  // A mouse drag opens a pane as a finger does, a little more than half its width is enough;
  // a turn of the wheel, down or up, closes it.
  void aShortDragOpensThePaneAndTheWheelClosesIt() {
    const TaskPtr t = tasks_[0];
    for (const int notches : {-1, 1}) {
      QQuickItem* s = swipeOf(t);
      const double pane = s->property("paneWidth").toDouble();
      const double y = s->height() / 2;
      drag(s, QPointF(s->width() - 20, y), QPointF(s->width() - 20 - pane * 0.6, y));
      QTRY_COMPARE(swipePosition(t), -1.0);
      turnWheel(window_, flickable(), notches);
      QTRY_COMPARE(swipePosition(t), 0.0);
    }
  }

  // Only a press and a release on an action's own button runs it: a press beside the buttons,
  // or one that moves on into a scroll or a drag, sends nothing and closes the pane.
  void onlyAClickOnTheButtonRunsAnAction_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("where");  // beside the button: above, below, right, left; on: on
    QTest::addColumn<QPoint>("move");    // how far the press moves before its release
    QTest::newRow("above the start button") << "startOrPauseAction"
                                            << "above" << QPoint();
    QTest::newRow("below the remove button") << "removeAction"
                                             << "below" << QPoint();
    QTest::newRow("between the buttons") << "startOrPauseAction"
                                         << "right" << QPoint();
    QTest::newRow("left of the buttons") << "startOrPauseAction"
                                         << "left" << QPoint();
    QTest::newRow("start, then a scroll") << "startOrPauseAction"
                                          << "on" << QPoint(0, 120);
    QTest::newRow("remove, then a scroll up") << "removeAction"
                                              << "on" << QPoint(0, -120);
    QTest::newRow("remove, then a drag aside") << "removeAction"
                                               << "on" << QPoint(90, 0);
  }
  void onlyAClickOnTheButtonRunsAnAction() {
    QFETCH(QString, button);
    QFETCH(QString, where);
    QFETCH(QPoint, move);
    const TaskPtr t = tasks_[0];
    swipeOpen(t);
    clearProbes();
    QQuickItem* b = findItem(swipeOf(t), button);
    QVERIFY(b);
    // Halfway from the button's edge to the card's edge, or into the gap between the buttons.
    const double above = b->mapToItem(swipeOf(t), QPointF(0, 0)).y();
    QVERIFY(above >= 8);
    QPointF at(b->width() / 2, b->height() / 2);
    if (where == QLatin1String("above")) at.ry() = -above / 2;
    if (where == QLatin1String("below")) at.ry() = b->height() + above / 2;
    if (where == QLatin1String("right")) at.rx() = b->width() + 8;
    if (where == QLatin1String("left")) at.rx() = -12;
    const QPoint from = b->mapToScene(at).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i) {
      QTest::mouseMove(window_, from + move * i / 10);
      QTest::qWait(10);
    }
    QTest::mouseRelease(window_, Qt::LeftButton, {}, from + move);
    QTRY_COMPARE(swipePosition(t), 0.0);
    QTest::qWait(200);
    QCOMPARE(missions("tr").size(), 0);
    QVERIFY(!window_->findChild<QObject*>("confirmRemoveCard"));
    flickable()->setProperty("contentY", 0);
  }

  void removeAsksThenSendsTheMaps_data() {
    QTest::addColumn<bool>("deleteData");
    QTest::newRow("switch on") << true;
    QTest::newRow("switch off") << false;
  }
  void removeAsksThenSendsTheMaps() {
    QFETCH(bool, deleteData);
    clearProbes();
    const TaskPtr t = tasks_[2];  // aria2, seeding: purged
    swipeOpen(t);
    clickAction(t, "removeAction");
    QTRY_VERIFY(sheetOpened("confirmRemoveCard"));
    QObject* sheet = window_->findChild<QObject*>("confirmRemoveCard");
    QCOMPARE(
        sheet->property("text").toString(),
        QStringLiteral("[noHash.iso]\nDo you want to delete it? This action cannot be undone!"));
    QQuickItem* toggle =
        findVisibleItem(window_->contentItem()->window()->contentItem(), "deleteLocalDataSwitch");
    if (!toggle)
      toggle = qobject_cast<QQuickItem*>(sheet->findChild<QObject*>("deleteLocalDataSwitch"));
    QVERIFY(toggle);
    QVERIFY(toggle->isEnabled());  // no server given: the switch works for every kind
    if (deleteData) clickItem(window_, toggle);
    QTest::qWait(20);
    clickItem(window_, qobject_cast<QQuickItem*>(sheet->findChild<QObject*>("confirmButton")));
    QTRY_COMPARE(missions("ar").size(), 1);
    const Mission m = missions("ar").first();
    QCOMPARE(m.type, MissionType::taskRemove);
    QCOMPARE(dumped(m.args["uuids"]), dumped(Json::array({"gid1"})));
    QCOMPARE(dumped(m.args["additionalTr"]), dumped((Json{{"delete-local-data", deleteData}})));
    QCOMPARE(dumped(m.args["additionalQb"]), dumped((Json{{"deleteFiles", deleteData}})));
    QCOMPARE(dumped(m.args["additionalAria2"]),
             dumped((Json{{"deleteFiles", deleteData}, {"isPurge", true}})));
    QTRY_VERIFY(!window_->findChild<QObject*>("confirmRemoveCard"));
  }

  void cancellingTheRemovalSendsNothing() {
    clearProbes();
    swipeOpen(tasks_[0]);
    clickAction(tasks_[0], "removeAction");
    QTRY_VERIFY(sheetOpened("confirmRemoveCard"));
    QMetaObject::invokeMethod(window_->findChild<QObject*>("confirmRemoveCard"), "close");
    QTRY_VERIFY(!window_->findChild<QObject*>("confirmRemoveCard"));
    QTest::qWait(100);
    QCOMPARE(missions("tr").size(), 0);
  }

  void pullPastTheThresholdReloadsEveryWorkerOnce_data() {
    QTest::addColumn<QString>("gesture");
    for (const char* gesture : {"drag", "wheel", "F5", "Ctrl+R"}) QTest::newRow(gesture) << gesture;
  }
  void pullPastTheThresholdReloadsEveryWorkerOnce() {
    QFETCH(QString, gesture);
    QTest::qWait(600);  // an earlier turning of the wheel has let go
    clearProbes();
    const int ticks = services_.haptics.ticks;
    pull(gesture, true);
    for (const QString& nas : {QStringLiteral("tr"), QStringLiteral("ar")}) {
      QTRY_COMPARE(missions(nas).size(), 1);
      QCOMPARE(missions(nas).first().type, MissionType::reloadTaskList);
      QCOMPARE(dumped(missions(nas).first().args), dumped((Json{{"fullUpdate", true}})));
    }
    QCOMPARE(services_.haptics.ticks, ticks + 1);
    QTest::qWait(100);
    QCOMPARE(missions("tr").size(), 1);
    if (gesture.startsWith(QLatin1String("F")) || gesture.startsWith(QLatin1String("Ctrl"))) return;
    // A short pull does nothing.
    QTest::qWait(600);
    clearProbes();
    pull(gesture, false);
    QTest::qWait(200);
    QCOMPARE(missions("tr").size(), 0);
  }

  // Turning the wheel up from further down scrolls to the top; the turns that scroll do not pull.
  void wheelingUpToTheTopDoesNotRefresh() {
    QList<TaskPtr> many;
    for (int i = 0; i < 60; ++i)
      many.append(task("tr", QStringLiteral("w%1").arg(i, 2, 10, QChar('0')),
                       TorrentStatus::downloading, qint64(300 + i)));
    ctl().tasksByNas.insert("tr", many);
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 62);
    flickable()->setProperty("contentY", 150);
    QTest::qWait(100);
    clearProbes();
    turnWheel(window_, flickable(), 6, 15);
    QTRY_COMPARE(flickable()->property("contentY").toDouble(), 0.0);
    QTest::qWait(200);
    QCOMPARE(missions("tr").size(), 0);
    ctl().tasksByNas.insert("tr", tasks_.mid(0, 2));
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 4);
  }

  // A notch of the wheel scrolls about a card row (the desktop's three lines of text), in a grid of
  // 30,000 cards as in a short one; notches that come fast one after the other go further each.
  void aNotchOfTheWheelScrollsAboutACardRow() {
    QList<TaskPtr> many;
    for (int i = 0; i < 30000; ++i)
      many.append(task("tr", QStringLiteral("n%1").arg(i, 5, 10, QChar('0')),
                       TorrentStatus::downloading, qint64(200000 + i)));
    ctl().tasksByNas.insert("tr", many);
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), many.size() + 2);
    flickable()->setProperty("contentY", 0);
    view()->forceLayout();
    const double row = view()->cellRect(0).height() + 16;
    const auto contentY = [this] { return flickable()->property("contentY").toDouble(); };
    const auto settled = [this] { return !flickable()->property("moving").toBool(); };
    QTest::qWait(600);  // an earlier turning has let go
    turnWheel(window_, flickable(), -1);
    QTRY_VERIFY(settled());
    const double notch = contentY();
    QVERIFY2(notch > row * 0.4 && notch < row * 1.5,
             qPrintable(QStringLiteral("a notch: %1, a row: %2").arg(notch).arg(row)));
    // Notches apart from each other: a notch each.
    turnWheel(window_, flickable(), -3, 300);
    QTRY_VERIFY(settled());
    // Cards measured on the way keep the top card in place, which may move the grid a little.
    QVERIFY2(qAbs(contentY() - 4 * notch) < notch * 0.5, qPrintable(QString::number(contentY())));
    // A fast spin: further each notch; and back up as the wheel turns back.
    const double before = contentY();
    turnWheel(window_, flickable(), -24, 10);
    QTRY_VERIFY(settled());
    const double spun = contentY() - before;
    QVERIFY2(spun > 24 * notch * 1.5, qPrintable(QString::number(spun)));
    QTest::qWait(300);
    turnWheel(window_, flickable(), 2, 300);
    QTRY_VERIFY(settled());
    QVERIFY2(qAbs(before + spun - 2 * notch - contentY()) < notch * 0.5,
             qPrintable(QString::number(contentY())));
    ctl().tasksByNas.insert("tr", tasks_.mid(0, 2));
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 4);
  }

  void tapOpensTheDetailsThenReloadsItsServer() {
    clearProbes();
    QSignalSpy opened(SheetHost::instance(), &SheetHost::openRequested);
    QTest::qWait(600);
    clickItem(window_, swipeOf(tasks_[3]));
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(1).toString(), QStringLiteral("TaskDetailView"));
    QCOMPARE(opened.first().at(2).toMap().value("nasUuid").toString(), QStringLiteral("ar"));
    // Nothing is reloaded while the detail page is open; 500 ms after it closed the task's
    // server alone reloads its list.
    QTRY_VERIFY(sheetOpened("taskDetailView"));
    QTest::qWait(800);
    QCOMPARE(reloads("ar").size(), 0);
    QMetaObject::invokeMethod(window_->findChild<QObject*>("taskDetailView"), "close");
    QTest::qWait(300);
    QCOMPARE(reloads("ar").size(), 0);
    QTRY_COMPARE(reloads("ar").size(), 1);
    QCOMPARE(dumped(reloads("ar").first().args), dumped((Json{{"fullUpdate", false}})));
    QCOMPARE(missions("tr").size(), 0);
  }

  // The sheet is asked for the task's own title, not the match title its card shows; closing it
  // rebuilds the list. A right click is the long press of the mouse.
  void longPressOpensTheMovieSearchAndRebuilds_data() {
    QTest::addColumn<bool>("rightClick");
    QTest::newRow("long press") << false;
    QTest::newRow("right click") << true;
  }
  void longPressOpensTheMovieSearchAndRebuilds() {
    QFETCH(bool, rightClick);
    TMDBTask match;
    match.name = tasks_[1]->title;
    match.title = QStringLiteral("A Matched Film");
    ctl().tmdbList = {match};
    ctl().buildTaskList();
    QSignalSpy opened(SheetHost::instance(), &SheetHost::openRequested);
    QQuickItem* s = swipeOf(tasks_[1]);
    const QPoint at = s->mapToScene(QPointF(s->width() / 2, s->height() / 2)).toPoint();
    if (rightClick) {
      QTest::mouseClick(window_, Qt::RightButton, {}, at);
    } else {
      QTest::mousePress(window_, Qt::LeftButton, {}, at);
      QTest::qWait(1200);
      QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
    }
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(1).toString(), QStringLiteral("TmdbCardView"));
    QCOMPARE(opened.first().at(2).toMap().value("taskTitle").toString(), tasks_[1]->title);
    QTRY_VERIFY(sheetOpened(QStringLiteral("tmdbCardView")));
    QSignalSpy changed(&ctl(), &TaskCtlProvider::changed);
    QMetaObject::invokeMethod(window_->findChild<QObject*>(QStringLiteral("tmdbCardView")),
                              "close");
    QTRY_VERIFY(changed.size() >= 1);  // closed without a match: the list is rebuilt
    QTRY_VERIFY(!window_->findChild<QObject*>(QStringLiteral("tmdbCardView")));
    QCOMPARE(ctl().tmdbList.size(), 1);
    ctl().tmdbList.clear();
    ctl().buildTaskList();
  }

  void editModeTapsSelectAndDeselectOneTask() {
    QSignalSpy opened(SheetHost::instance(), &SheetHost::openRequested);
    ctl().setEditMode();
    QTRY_VERIFY(findVisibleItem(cell(tasks_[2]), "infoButton"));
    clickItem(window_, swipeOf(tasks_[2]));
    QTRY_COMPARE(ctl().selection.value("ar"), QStringList{"gid1"});  // not its twin gid2
    QCOMPARE(model()
                 ->data(model()->index(model()->rowOf(TaskGridModel::keyOf(*tasks_[3]))),
                        TaskGridModel::SelectedRole)
                 .toBool(),
             false);
    clickItem(window_, swipeOf(tasks_[2]));
    QTRY_VERIFY(ctl().selection.value("ar").isEmpty());
    QCOMPARE(opened.size(), 0);
    // The info button opens the details; nothing is reloaded when they close.
    clearProbes();
    clickItem(window_, findVisibleItem(cell(tasks_[2]), "infoButton"));
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(1).toString(), QStringLiteral("TaskDetailView"));
    QTRY_VERIFY(sheetOpened("taskDetailView"));
    QMetaObject::invokeMethod(window_->findChild<QObject*>("taskDetailView"), "close");
    QTest::qWait(800);
    QCOMPARE(reloads("ar").size(), 0);
    ctl().setEditMode();
  }

  // Cards of different heights keep to their cells through moves, insertions, removals and a
  // new order of everything, each only re-placing the rows it touched.
  void cardsKeepToTheirCellsThroughEveryKindOfChange() {
    QList<TaskPtr> many;
    const auto make = [](int i, const QString& title) {
      auto t = task("tr", i % 3 ? QStringLiteral("h%1").arg(i) : QStringLiteral("noHash"),
                    TorrentStatus::downloading, qint64(1000 + i));
      t->title = title;
      if (i % 5 == 0) t->dateModel.add = 0;  // no date line
      return t;
    };
    for (int i = 0; i < 400; ++i)
      many.append(make(i, QStringLiteral("t%1").arg(i, 4, 10, QChar('0'))));
    const auto show = [&] {
      ctl().tasksByNas.insert("tr", many);
      ctl().buildTaskList();
      QTRY_COMPARE(model()->count(), many.size() + 2);
    };
    show();
    checkCardsAtTheirCells();

    // A block in reverse order: single moves.
    for (int i = 100; i < 140; ++i) {
      many[i] = edited(many[i], [i](TaskModel& t) {
        t.title = QStringLiteral("t%1").arg(239 - i, 4, 10, QChar('0'));
      });
    }
    show();
    checkCardsAtTheirCells();

    // Rows gone and rows new.
    for (int i = int(many.size()) - 1; i >= 0; i -= 7) many.removeAt(i);
    for (int i = 0; i < 30; ++i)
      many.append(make(500 + i, QStringLiteral("t%1x").arg(i * 13, 4, 10, QChar('0'))));
    show();
    checkCardsAtTheirCells();

    // Everything in a new order: one layout change.
    QSignalSpy layouts(model(), &QAbstractItemModel::layoutChanged);
    QRandomGenerator random(3);
    for (TaskPtr& t : many) {
      t = edited(t, [&](TaskModel& r) {
        r.title = QStringLiteral("r%1").arg(random.bounded(100000), 6, 10, QChar('0'));
      });
    }
    show();
    QCOMPARE(layouts.size(), 1);
    checkCardsAtTheirCells();

    ctl().tasksByNas.insert("tr", tasks_.mid(0, 2));
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 4);
  }

  // Only the cards in view, plus a buffer, exist: the same number at 100 and at 10,000 tasks.
  void liveCardsStayBounded() {
    int live100 = 0;
    for (const int n : {100, 10000}) {
      QList<TaskPtr> many;
      for (int i = 0; i < n; ++i)
        many.append(task("tr", QStringLiteral("m%1").arg(i, 5, 10, QChar('0')),
                         TorrentStatus::downloading, qint64(100 + i)));
      ctl().tasksByNas.insert("tr", many);
      ctl().buildTaskList();
      QTRY_COMPARE(model()->count(), n + 2);
      QTest::qWait(100);
      view()->forceLayout();
      if (n == 100) live100 = view()->liveCount();
      QVERIFY(view()->liveCount() < 60);
    }
    QCOMPARE(view()->liveCount(), live100);
    // Scrolling far keeps the scroll position across a rebuild.
    flickable()->setProperty("contentY", 50000);
    QTest::qWait(100);
    const double settled = flickable()->property("contentY").toDouble();
    QVERIFY(qAbs(settled - 50000) < 2000);
    ctl().buildTaskList();
    QTest::qWait(100);
    QCOMPARE(flickable()->property("contentY").toDouble(), settled);
    ctl().tasksByNas.insert("tr", tasks_.mid(0, 2));
    ctl().buildTaskList();
  }

  // Cards that grow far below the viewport leave the scroll extent as it was, so the window is
  // not drawn again for them; scrolling, the scroll bar shown, or growth near the end give it.
  void growthOutOfSightWaitsUntilTheExtentIsSeen() {
    QList<TaskPtr> many;
    for (int i = 0; i < 2000; ++i) {
      // Ids no other case used: heights measured then would be kept for them.
      auto t = task("tr", QStringLiteral("e%1").arg(i, 4, 10, QChar('0')),
                    TorrentStatus::downloading, qint64(60000 + i));
      t->dateModel.add = 0;  // no date line
      many.append(t);
    }
    const auto show = [&] {
      ctl().tasksByNas.insert("tr", many);
      ctl().buildTaskList();
    };
    const auto lastBottom = [this] { return view()->cellRect(model()->count() - 1).bottom(); };
    // Gives a date line, and so a taller card, to the tasks from `first` to `last`.
    int round = 0;
    const auto grow = [&](int first, int last) {
      ++round;
      for (int i = first; i <= last; ++i)
        many[i] = edited(many[i], [](TaskModel& t) { t.dateModel.add = 1714552200; });
      const double before = lastBottom();
      show();
      QTRY_VERIFY(lastBottom() > before);
    };
    show();
    QTRY_COMPARE(model()->count(), many.size() + 2);
    flickable()->setProperty("contentY", 0);
    view()->forceLayout();

    for (const char* way : {"scroll", "scroll bar shown"}) {
      const double extent = view()->contentHeight();
      grow(round * 100 + 1000, round * 100 + 1099);
      QTest::qWait(50);
      QCOMPARE(view()->contentHeight(), extent);
      if (qstrcmp(way, "scroll") == 0)
        flickable()->setProperty("contentY", 10);
      else
        view()->setLiveExtent(true);
      QVERIFY2(view()->contentHeight() > extent, way);
      QCOMPARE(flickable()->property("contentHeight").toDouble(), view()->contentHeight());
    }
    view()->setLiveExtent(false);

    flickable()->setProperty("contentY", view()->contentHeight() - flickable()->height());
    const double extent = view()->contentHeight();
    grow(int(many.size()) - 50, int(many.size()) - 1);
    QTRY_VERIFY(view()->contentHeight() > extent);

    flickable()->setProperty("contentY", 0);
    ctl().tasksByNas.insert("tr", tasks_.mid(0, 2));
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 4);
  }

  // Deep in the grid, a poll keeps the place, while another filter or search shows the top of
  // its results.
  void aNewFilterOrSearchShowsTheTop() {
    QList<TaskPtr> many;
    for (int i = 0; i < 2000; ++i)
      many.append(task("tr", QStringLiteral("d%1").arg(i, 4, 10, QChar('0')),
                       i % 2 ? TorrentStatus::downloading : TorrentStatus::pausedDL,
                       qint64(100 + i)));
    ctl().tasksByNas.insert("tr", many);
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), many.size() + 2);
    const auto scrollDeep = [this] {
      flickable()->setProperty("contentY", 30000);
      QTest::qWait(100);
      QVERIFY(flickable()->property("contentY").toDouble() > 10000);
    };
    const auto contentY = [this] { return flickable()->property("contentY").toDouble(); };
    scrollDeep();
    const double deep = contentY();
    ctl().buildTaskList();
    QTest::qWait(100);
    QCOMPARE(contentY(), deep);

    ctl().globalConfig.filter.seletedStatus = {FilterStatus::downloading};
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 1000);
    QTRY_COMPARE(contentY(), 0.0);

    scrollDeep();
    ctl().setEditMode();
    ctl().searchTasks("d19");
    QTRY_COMPARE(contentY(), 0.0);
    QVERIFY(model()->count() < 1000);

    ctl().setEditMode();
    ctl().globalConfig.filter.seletedStatus.clear();
    ctl().tasksByNas.insert("tr", tasks_.mid(0, 2));
    ctl().buildTaskList();
    QTRY_COMPARE(model()->count(), 4);
  }

  // While a server's polls fail, its cards show in their server chip that what they show is
  // what it sent last; no row of the grid is rewritten for it.
  void aFailingServerShowsInItsCardsServerChip() {
    QQuickItem* failing = nullptr;
    QQuickItem* fine = nullptr;
    QTRY_VERIFY(cell(tasks_[2]) && cell(tasks_[0]));
    failing = findItem(cell(tasks_[2]), "serverChip");
    fine = findItem(cell(tasks_[0]), "serverChip");
    QVERIFY(failing && fine);
    QVERIFY(!failing->property("alert").toBool());
    QSignalSpy rows(model(), &QAbstractItemModel::dataChanged);
    ctl().nasList[1].tmp->message.err = QStringLiteral("Connection refused");
    ctl().notifyListeners();
    QTRY_VERIFY(failing->property("alert").toBool());
    QCOMPARE(failing->property("color").value<QColor>(), QColor(TaskCard::red));
    QCOMPARE(failing->property("icon").toString(), QStringLiteral("sync_problem"));
    QVERIFY(!fine->property("alert").toBool());
    QCOMPARE(rows.size(), 0);
    ctl().nasList[1].tmp->message.err.clear();
    ctl().notifyListeners();
    QTRY_VERIFY(!failing->property("alert").toBool());
  }
};

QTEST_MAIN(TestTaskGrid)
#include "tst_task_grid.moc"
