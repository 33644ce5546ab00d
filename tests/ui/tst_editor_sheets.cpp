// The server editor and the add-task sheet in the real window: opened by name as the drawer and
// the task list open them, filled and closed by clicks, their values handed on as the openers do;
// a tap outside them, the server menu, and the open-file dialog.
#include "data/taskctl.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "main_window_loader.h"
#include "port_probe.h"
#include "view/task/nas_records.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestEditorSheets : public QObject {
  Q_OBJECT

  WindowServices services_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  PortProbe inbox_;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  void click(const QString& name) {
    QTest::qWait(20);
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable(name));
    clickItem(window_, target);
  }
  void type(const QString& field, const QString& text) {
    click(field);
    for (const QChar c : text) QTest::keyClick(window_, c.toLatin1());
  }
  /// The entry of an open server menu that shows the server titled `title`.
  QQuickItem* menuEntry(const QString& title) {
    const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
      if (item->isVisible() && item->property("modelData").toMap().value("title") == title)
        return item;
      for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = find(child)) return found;
      }
      return nullptr;
    };
    return find(window_->contentItem());
  }
  /// A visible button that reads `text` (a mnemonic's "&" left out).
  QQuickItem* buttonWithText(const QString& text) {
    const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
      if (!item->isVisible()) return nullptr;
      if (item->inherits("QQuickAbstractButton") &&
          item->property("text").toString().remove(u'&') == text)
        return item;
      for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = find(child)) return found;
      }
      return nullptr;
    };
    return find(window_->contentItem());
  }
  bool opened(const QString& name) {
    QObject* sheet = window_->findChild<QObject*>(name);
    return sheet && sheet->property("opened").toBool();
  }

  /// Opens a sheet as a screen does, from script; the callback's value lands in `answer`.
  std::unique_ptr<QObject> openFromScript(const QString& call) {
    QQmlComponent component(engine_.get());
    component.setData(QStringLiteral(R"(
      import QtQuick
      import Morvik
      QtObject {
        property var answer: "none"
        property string uuid
        Component.onCompleted: %1
      })")
                          .arg(call)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tests/opener.qml")));
    std::unique_ptr<QObject> opener(component.create());
    if (!opener) qWarning() << component.errorString();
    return opener;
  }

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }

  void aNewServerIsSavedWithoutTestAndReachesTheServerList() {
    const qsizetype before = ctl().nasList.size();
    auto opener = openFromScript(
        R"(Sheets.openSheet("NasConfView", {}, function (record) {
             uuid = NasRecords.uuidOf(record); NasRecords.nasEdit(record) }))");
    QVERIFY(opener);
    QTRY_VERIFY(opened("nasConfView"));
    QVERIFY(!shown("saveAndExit")->isEnabled());
    // The button reads as the catalog writes it, not upper-cased.
    QCOMPARE(shown("saveAndExit")->property("text").toString(), S::current().saveAndExit());
    QVERIFY(shown("userField") && !shown("tokenField"));
    type("titleField", "Home");
    QVERIFY(!shown("saveAndExit")->isEnabled());
    type("urlField", "http://127.0.0.1:1/transmission");
    QTRY_VERIFY(shown("saveAndExit")->isEnabled());
    type("passwdField", "pw");
    click("dontTestSwitch");
    click("saveAndExit");
    QTRY_VERIFY(!opener->property("uuid").toString().isEmpty());
    QTRY_VERIFY(!opened("nasConfView"));
    QCOMPARE(ctl().nasList.size(), before + 1);
    const NasModel& added = ctl().nasList.last();
    QCOMPARE(added.uuid, opener->property("uuid").toString());
    QCOMPARE(added.title, QString("Home"));
    QCOMPARE(added.auth->account.passwd, QString("pw"));
    // The new server's worker is not wanted here.
    ctl().nasEdit(added.copyWith(false));
  }

  void editingShowsTheServerAndCancelReturnsNothing() {
    NasModel nas;
    nas.uuid = "edit-me";
    nas.title = "Seedbox";
    nas.type = NasType::aria2;
    nas.url = "http://127.0.0.1:6800";
    nas.enabled = false;
    ctl().nasList.append(nas);
    std::optional<std::optional<QVariant>> answer;
    SheetHost::instance()->open("NasConfView", {{"nasUuid", nas.uuid}},
                                [&](std::optional<QVariant> v) { answer = v; });
    QTRY_VERIFY(opened("nasConfView"));
    QVERIFY(shown("tokenField") && !shown("userField"));
    QCOMPARE(shown("urlField")->property("text").toString(), nas.url);
    click("sheetCancel");
    QTRY_VERIFY(answer);
    QVERIFY(!answer->has_value());
    ctl().nasList.removeLast();
  }

  void theAddSheetSubmitsToTheOnlyServerAndCloses() {
    NasModel nas;
    nas.uuid = "add-to";
    nas.title = "Box";
    nas.type = NasType::tr;
    nas.tmp->defaultSavePath = "/srv/dl";
    const QList<NasModel> saved = ctl().nasList;
    ctl().nasList = {nas};
    WorkerModel worker;
    worker.nas = nas;
    worker.sendPort = inbox_.port;
    ctl().workers.append(worker);

    auto opener = openFromScript(
        R"(Sheets.openSheet("TaskAddView", {text: "magnet:?xt=urn:btih:1"}, function (n) { answer = n }))");
    QTRY_VERIFY(opened("taskAddView"));
    QVERIFY(shown("taskAddOptions"));
    QCOMPARE(shown("submitTask")->property("text").toString(), S::current().newTask());
    QCOMPARE(shown("folderField")->property("text").toString(), QString("/srv/dl"));
    QCOMPARE(shown("linksField")->property("text").toString(), QString("magnet:?xt=urn:btih:1"));
    click("autoStartSwitch");
    click("submitTask");
    QTRY_COMPARE(opener->property("answer").toString(), QString("1"));
    QTRY_VERIFY(!opened("taskAddView"));
    // Ports deliver in a later turn of the event loop.
    QTRY_COMPARE(inbox_.envelopes(WorkerMsgType::mission).size(), 1);
    const QList<WorkerMsg> sent = inbox_.envelopes(WorkerMsgType::mission);
    const Json& args = *std::get<MissionDataModel>(sent[0].data).arguments();
    const std::string expected =
        R"({"download-dir":"/srv/dl","filename":"magnet:?xt=urn:btih:1","paused":true})";
    QCOMPARE(args["additionalTr"].dump(), expected);

    // Cancel closes with 0.
    opener = openFromScript(R"(Sheets.openSheet("TaskAddView", {}, function (n) { answer = n }))");
    QTRY_VERIFY(opened("taskAddView"));
    click("taskAddCancel");
    QTRY_COMPARE(opener->property("answer").toString(), QString("0"));
    ctl().workers.clear();
    ctl().nasList = saved;
  }

  // A tap outside closes a sheet that holds nothing typed; once a field was changed it keeps
  // the sheet and what was typed (a notice that expires under the pointer hands its click on to
  // whatever lies below it). Escape and Cancel still close it.
  void anOutsideTapKeepsASheetWithTypedInput_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("field");
    QTest::newRow("add-task sheet") << R"(Sheets.openSheet("TaskAddView", {}, function (n) {
                answer = n === undefined ? "dismissed" : n }))"
                                    << "taskAddView"
                                    << "linksField";
    QTest::newRow("server editor") << R"(Sheets.openSheet("NasConfView", {}, function (r) {
                answer = r === undefined ? "dismissed" : "saved" }))"
                                   << "nasConfView"
                                   << "titleField";
  }
  void anOutsideTapKeepsASheetWithTypedInput() {
    QFETCH(QString, call);
    QFETCH(QString, sheet);
    QFETCH(QString, field);
    const QList<NasModel> saved = ctl().nasList;
    NasModel nas;
    nas.uuid = "outside";
    nas.title = "Box";
    nas.tmp->defaultSavePath = "/srv/dl";
    ctl().nasList = {nas};
    const QPoint outside(window_->width() / 2, 4);

    auto opener = openFromScript(call);
    QTRY_VERIFY(opened(sheet));
    QTest::qWait(300);
    QTest::mouseClick(window_, Qt::LeftButton, {}, outside);
    QTRY_COMPARE(opener->property("answer").toString(), QString("dismissed"));

    opener = openFromScript(call);
    QTRY_VERIFY(opened(sheet));
    QTest::qWait(300);
    type(field, "keep");
    QTest::mouseClick(window_, Qt::LeftButton, {}, outside);
    QTest::qWait(300);
    QVERIFY(opened(sheet));
    QCOMPARE(shown(field)->property("text").toString(), QString("keep"));
    QTest::keyClick(window_, Qt::Key_Escape);
    QTRY_COMPARE(opener->property("answer").toString(), QString("dismissed"));
    ctl().nasList = saved;
  }

  // The server menu shows the chosen server, also after a poll brought new free space for every
  // server (the new list would send the box back to its first entry).
  void theServerMenuShowsTheChosenServer() {
    const QList<NasModel> saved = ctl().nasList;
    ctl().nasList.clear();
    for (const auto& [uuid, type] : {std::pair{"tr", NasType::tr}, std::pair{"qb", NasType::qb},
                                     std::pair{"a2", NasType::aria2}}) {
      NasModel nas;
      nas.uuid = uuid;
      nas.title = QString::fromLatin1(uuid).toUpper();
      nas.type = type;
      ctl().nasList.append(nas);
    }
    auto opener = openFromScript(R"(Sheets.openSheet("TaskAddView", {}, function (n) {}))");
    QTRY_VERIFY(opened("taskAddView"));
    click("serverMenu");
    QQuickItem* entry = nullptr;
    QTRY_VERIFY((entry = menuEntry("QB")));
    QTest::qWait(300);
    clickItem(window_, entry);
    QTRY_VERIFY(shown("taskAddOptions"));
    QQuickItem* menu = shown("serverMenu");
    QCOMPARE(menu->property("displayText").toString(), QString("QB"));
    for (int poll = 1; poll <= 2; ++poll) {
      for (NasModel& nas : ctl().nasList) nas.tmp->size.free = poll << 20;
      ctl().notifyListeners();
      QCOMPARE(menu->property("displayText").toString(), QString("QB"));
      QCOMPARE(menu->property("currentIndex").toInt(), 1);
    }
    QVERIFY(shown("skipCheckingSwitch"));
    click("taskAddCancel");
    QTRY_VERIFY(!opened("taskAddView"));
    ctl().nasList = saved;
  }

  // "Select File(s)" opens the dialog the program brings along (the QML modules setup.sh
  // installs), in the window; the file picked there is listed and submitted.
  void aFilePickedInTheDialogIsSubmitted() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray content("d4:infod4:name3:onee");
    QFile torrent(dir.filePath("one.torrent"));
    QVERIFY(torrent.open(QIODevice::WriteOnly));
    torrent.write(content);
    torrent.close();
    NasModel nas;
    nas.uuid = "pick-to";
    nas.title = "Box";
    nas.type = NasType::tr;
    nas.tmp->defaultSavePath = "/srv/dl";
    const QList<NasModel> saved = ctl().nasList;
    ctl().nasList = {nas};
    WorkerModel worker;
    worker.nas = nas;
    worker.sendPort = inbox_.port;
    ctl().workers.append(worker);
    inbox_.received.clear();

    auto opener =
        openFromScript(R"(Sheets.openSheet("TaskAddView", {}, function (n) { answer = n }))");
    QTRY_VERIFY(opened("taskAddView"));
    QObject* dialog = window_->findChild<QObject*>("torrentFileDialog");
    QVERIFY(dialog);
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    click("pickFilesButton");
    QTRY_VERIFY(findVisibleItem(window_->contentItem(), "fileDialogDelegate0"));
    QTest::qWait(300);
    // The folder's list may be read again while the dialog settles, replacing its rows.
    QQuickItem* file = findVisibleItem(window_->contentItem(), "fileDialogDelegate0");
    QVERIFY(file);
    clickItem(window_, file);
    QQuickItem* open = nullptr;
    QTRY_VERIFY((open = buttonWithText(QStringLiteral("Open"))));
    clickItem(window_, open);
    QObject* model = window_->findChild<QObject*>("taskAddModel");
    QTRY_COMPARE(model->property("files").toStringList(), QStringList{torrent.fileName()});
    QCOMPARE(model->property("fileNames").toStringList(), QStringList{"one.torrent"});
    QVERIFY(opened("taskAddView"));

    click("submitTask");
    QTRY_COMPARE(opener->property("answer").toString(), QString("1"));
    QTRY_COMPARE(inbox_.envelopes(WorkerMsgType::mission).size(), 1);
    const QList<WorkerMsg> sent = inbox_.envelopes(WorkerMsgType::mission);
    const Json& args = *std::get<MissionDataModel>(sent[0].data).arguments();
    QCOMPARE(QString::fromStdString(args["additionalTr"]["metainfo"].get<std::string>()),
             QString::fromLatin1(content.toBase64()));
    ctl().workers.clear();
    ctl().nasList = saved;
  }
};

QTEST_MAIN(TestEditorSheets)
#include "tst_editor_sheets.moc"
