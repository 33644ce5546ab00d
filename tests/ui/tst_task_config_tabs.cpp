// The task settings tabs clicked in the real window: arrows, typed values, the share-mode
// segments, Transmission's boxes, and Save, each tab over a server whose worker inbox is a
// probe.
#include "data/taskctl.h"
#include "main_window_loader.h"
#include "port_probe.h"
#include "view/task/task_detail/task_config_model.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlComponent>

// Loads the main window once, then lays a single settings tab over it for each test, drives that
// tab with real clicks and key presses, and reads back what it posted. open() rebuilds the shared
// controller state with one server and one worker whose send port belongs to a fresh probe, so the
// tab's missions end up in inbox_. A test calls open() first, then setTask() on the returned form
// to fill the fields, and only then edits and saves. missions() collects the result and argsOf()
// picks out one server kind's arguments.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestTaskConfigTabs : public QObject {
  Q_OBJECT

  WindowServices services_;
  // Members are destroyed in reverse order, so the engine and the window it owns go before the
  // services_ they were loaded with. window_ is only borrowed from it.
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  std::unique_ptr<PortProbe> inbox_;
  // Owned by hand: open() deletes the previous page and cleanupTestCase() the last one. It has a
  // visual parent but no owner that would free it.
  QQuickItem* page_ = nullptr;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QQuickItem* shown(const QString& name) { return findVisibleItem(page_, name); }
  // A failed check in here leaves this helper, not the calling test, which goes on to its next
  // line with the failure recorded.
  void click(const QString& name) {
    QTest::qWait(20);
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable(name));
    clickItem(window_, target);
  }
  // Selecting everything first makes the typed characters replace the old value. With an empty
  // text the old value merely stays selected, and the caller has to delete it.
  void type(const QString& field, const QString& text) {
    QQuickItem* item = shown(field);
    QVERIFY2(item, qPrintable(field));
    item->forceActiveFocus();
    QMetaObject::invokeMethod(item, "selectAll");
    for (const QChar c : text) QTest::keyClick(window_, c.toLatin1());
  }
  QString text(const QString& field) { return shown(field)->property("text").toString(); }

  /// Shows the tab `type` for a task of the server "nas" (of `kind`), not yet filled.
  TaskConfigModel* open(const QString& type, NasType kind) {
    delete page_;
    inbox_ = std::make_unique<PortProbe>();
    NasModel nas;
    nas.uuid = QStringLiteral("nas");
    nas.title = QStringLiteral("NAS");
    nas.type = kind;
    nas.enabled = false;
    ctl().workers.clear();
    ctl().nasList = {nas};
    // The worker is made by hand with the probe's port as its address, so a mission for "nas"
    // lands in inbox_.
    WorkerModel w;
    w.nas = nas;
    w.sendPort = inbox_->port;
    ctl().workers.append(w);
    QQmlComponent component(engine_.get());
    component.setData(
        QStringLiteral("import QtQuick\nimport Morvik\n"
                       "Rectangle { %1 { objectName: \"tab\"; anchors.fill: parent } }")
            .arg(type)
            .toUtf8(),
        QUrl(QStringLiteral("qrc:/Morvik/test.qml")));
    page_ = qobject_cast<QQuickItem*>(component.create());
    // create() gives null when the QML has errors. They are printed here, and the caller's
    // QVERIFY(form) then ends the test.
    if (!page_) {
      qWarning() << component.errors();
      return nullptr;
    }
    page_->setParentItem(window_->contentItem());
    page_->setSize(window_->contentItem()->size());
    page_->setZ(100);
    QObject* tab = page_->findChild<QObject*>(QStringLiteral("tab"));
    return qobject_cast<TaskConfigModel*>(tab->property("form").value<QObject*>());
  }
  // The id is text for qBittorrent and aria2 and a number for Transmission. nasUUID has to match
  // the server that open() set up.
  static TaskModel task(const LimitModel& limit, TaskId id) {
    TaskModel t;
    t.uuid = std::move(id);
    t.nasUUID = QStringLiteral("nas");
    t.limitModel = limit;
    return t;
  }
  // Returns all missions since open(), so a second Save has to ask for the running total. A
  // timeout is ignored because the caller's size check reports it; the extra 20 ms lets a surplus
  // mission arrive and fail that same check.
  QList<MissionDataModel> missions(int atLeast) {
    (void)QTest::qWaitFor([&] { return inbox_->count(WorkerMsgType::mission) >= atLeast; }, 1000);
    QTest::qWait(20);
    QList<MissionDataModel> out;
    for (const WorkerMsg& m : inbox_->envelopes(WorkerMsgType::mission))
      out.append(std::get<MissionDataModel>(m.data));
    return out;
  }
  static QString argsOf(const MissionDataModel& m, const char* kind) {
    return jsonio::dump((*m.arguments())[kind]);
  }

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    QVERIFY(!engine_->rootObjects().isEmpty());
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(window_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }
  void cleanupTestCase() {
    delete page_;
    ctl().workers.clear();
    ctl().nasList.clear();
  }

  void qbittorrentTab() {
    TaskConfigModel* form = open("TaskQbConfigView", NasType::qb);
    QVERIFY(form);
    // Save stays off until a detail reply fills the fields.
    QVERIFY(!shown("taskConfigSave")->isEnabled());
    LimitModel l;
    // -2 in both share limits is what puts the tab in global mode.
    l.ratio = -2;
    l.time = -2;
    l.upSpeed = 2048;
    form->setTask(task(l, QStringLiteral("abc")));
    QTRY_VERIFY(shown("taskConfigSave")->isEnabled());
    QCOMPARE(text("qbUpField"), QStringLiteral("2"));
    // Global mode: the share fields are off, their arrows are not.
    QVERIFY(!shown("qbRatioField")->isEnabled());
    // The arrow steps by 10 from an empty limit, and the value set in global mode is kept: it goes
    // out below as seedingTimeLimit 10.
    click("qbTimeUp");
    QCOMPARE(text("qbTimeField"), QStringLiteral("10"));
    click("segment0");
    QTRY_VERIFY(shown("qbRatioField")->isEnabled());
    type("qbRatioField", "1.5");
    click("qbDlUp");
    QCOMPARE(text("qbDlField"), QStringLiteral("100"));
    const int ticks = services_.haptics.ticks;
    click("taskConfigSave");
    const QList<MissionDataModel> sent = missions(3);
    QCOMPARE(sent.size(), 3);
    // The fields count in units of 1024 bytes: 2048 was shown as "2" and returns as 2048, and the
    // 100 from one click on the download arrow becomes 102400.
    QCOMPARE(argsOf(sent[0], "additionalQb"), QStringLiteral(R"({"limit":2048})"));
    QCOMPARE(argsOf(sent[1], "additionalQb"), QStringLiteral(R"({"limit":102400})"));
    QCOMPARE(argsOf(sent[2], "additionalQb"),
             QStringLiteral(R"({"ratioLimit":1.5,"seedingTimeLimit":10})"));
    QVERIFY(services_.haptics.ticks > ticks);
  }

  void transmissionTab() {
    TaskConfigModel* form = open("TaskTrConfigView", NasType::tr);
    QVERIFY(form);
    LimitModel l;
    l.dlSpeed = 500;
    l.ratio = 1.5;
    l.seedRatioMode = 2;
    l.connections = 50;
    l.time = 30;
    form->setTask(task(l, qint64(7)));
    QTRY_COMPARE(text("trRatioField"), QStringLiteral("1.5"));
    QCOMPARE(shown("trRatioMode")->property("checkState").toInt(), int(Qt::Unchecked));
    QList<int> states;
    for (int i = 0; i < 3; ++i) {
      click("trRatioMode");
      states.append(shown("trRatioMode")->property("checkState").toInt());
    }
    QCOMPARE(states, (QList<int>{Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked}));
    // A fourth click moves the box from unchecked to checked, which is sent as seedRatioMode 1;
    // the task came in with 2, shown as unchecked.
    click("trRatioMode");
    click("trDlCheck");
    QVERIFY(shown("trDlCheck")->property("checked").toBool());
    // One step down takes 50 to 40, the peer-limit expected below. Unlike qBittorrent's three
    // missions, these settings share one.
    click("trConnectionsDown");
    click("taskConfigSave");
    const QList<MissionDataModel> sent = missions(1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(argsOf(sent[0], "additionalTr"),
             QStringLiteral(R"({"downloadLimit":500,"downloadLimited":true,"seedRatioLimit":1.5,)"
                            R"("seedRatioMode":1,"uploadLimited":false,"uploadLimit":0,)"
                            R"("seedIdleMode":0,"seedIdleLimit":30,"peer-limit":40})"));
    // An emptied field is not sent; it then shows the limit the task has.
    type("trConnectionsField", "");
    QTest::keyClick(window_, Qt::Key_Backspace);
    QCOMPARE(text("trConnectionsField"), QString());
    click("taskConfigSave");
    QCOMPARE(missions(2).size(), 2);
    // The field returns to 50 and not to the 40 sent before, because no newer task has been set on
    // the form.
    QCOMPARE(text("trConnectionsField"), QStringLiteral("50"));
  }

  void aria2Tab() {
    TaskConfigModel* form = open("TaskAria2ConfigView", NasType::aria2);
    QVERIFY(form);
    LimitModel l;
    l.dlSpeed = 200;
    form->setTask(task(l, QStringLiteral("2089b05ecca3d829")));
    QTRY_COMPARE(text("ariaDlField"), QStringLiteral("200"));
    type("ariaUpField", "50");
    click("taskConfigSave");
    const QList<MissionDataModel> sent = missions(1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(
        argsOf(sent[0], "additionalAria2"),
        QStringLiteral(R"({"option":{"max-download-limit":"200K","max-upload-limit":"50K"}})"));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestTaskConfigTabs test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_task_config_tabs.moc"
