// The server editor and the add-task sheet in the real window: opened by name as the drawer and
// the task list open them, filled and closed by clicks, their values handed on as the openers do;
// a tap outside them, the server menu, and the open-file dialog with the mouse and the keys.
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

  /// Opens the add sheet for one Transmission server whose worker is the probe.
  std::unique_ptr<QObject> openAddSheetForOneServer(QList<NasModel>& saved) {
    NasModel nas;
    nas.uuid = "pick-to";
    nas.title = "Box";
    nas.type = NasType::tr;
    nas.tmp->defaultSavePath = "/srv/dl";
    saved = ctl().nasList;
    ctl().nasList = {nas};
    WorkerModel worker;
    worker.nas = nas;
    worker.sendPort = inbox_.port;
    ctl().workers.append(worker);
    inbox_.received.clear();
    auto opener =
        openFromScript(R"(Sheets.openSheet("TaskAddView", {}, function (n) { answer = n }))");
    if (!QTest::qWaitFor([&] { return opened("taskAddView"); })) return nullptr;
    return opener;
  }
  QObject* picker() {
    QObject* dialog = window_->findChild<QObject*>("filePickerDialog");
    return dialog ? dialog->property("picker").value<QObject*>() : nullptr;
  }
  /// The shown row of the open-file dialog that holds `name`.
  QQuickItem* pickerRow(const QString& name) {
    QQuickItem* list = shown("pickerList");
    if (!list) return nullptr;
    for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
      if (row->isVisible() && row->property("name").toString() == name) return row;
    }
    return nullptr;
  }
  void clickRow(const QString& name, Qt::KeyboardModifiers held = {}) {
    QQuickItem* row = nullptr;
    QTRY_VERIFY2((row = pickerRow(name)), qPrintable(name));
    const QPointF at = row->mapToScene(QPointF(row->width() / 3, row->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, held, at.toPoint());
  }
  void doubleClickRow(const QString& name) {
    QQuickItem* row = nullptr;
    QTRY_VERIFY2((row = pickerRow(name)), qPrintable(name));
    const QPointF at = row->mapToScene(QPointF(row->width() / 3, row->height() / 2));
    QTest::mouseDClick(window_, Qt::LeftButton, {}, at.toPoint());
  }
  QStringList chosenNames() {
    QStringList names;
    for (const QString& path : picker()->property("selectedFiles").toStringList())
      names << QFileInfo(path).fileName();
    return names;
  }
  void openPicker() {
    click("pickFilesButton");
    QTRY_VERIFY(opened("filePickerDialog"));
  }
  /// Waits until the dialog has faded out.
  bool pickerGone() {
    return QTest::qWaitFor([&] {
      QObject* dialog = window_->findChild<QObject*>("filePickerDialog");
      return dialog && !dialog->property("visible").toBool();
    });
  }
  /// Types `folder` into the dialog's path field and goes there with Enter.
  void goTo(const QString& folder) {
    click("pickerFolder");
    QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : folder) QTest::keyClick(window_, c.toLatin1());
    QTest::keyClick(window_, Qt::Key_Return);
    QTRY_COMPARE(picker()->property("folder").toString(), folder);
  }

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window_));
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

  // "Select File(s)" opens the program's own dialog in the window, in the home folder first.
  // It takes several files, with Ctrl and Shift as other desktop programs do, shows .torrent
  // files first and every file on asking, and opens next time where the last files came from;
  // the files picked are listed and submitted.
  void theFileDialogTakesSeveralFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    for (const char* name :
         {"a.torrent", "b.torrent", "c.torrent", "D.TORRENT", "notes.txt", "sub/e.torrent"}) {
      QDir(folder).mkpath(QFileInfo(QDir(folder).filePath(name)).path());
      QFile file(QDir(folder).filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray("d4:infod4:name") + name + "ee");
    }
    QList<NasModel> saved;
    auto opener = openAddSheetForOneServer(saved);
    QVERIFY(opener);

    openPicker();
    QCOMPARE(picker()->property("folder").toString(), QDir::homePath());
    goTo(folder);
    QTRY_VERIFY(pickerRow("sub"));
    QVERIFY(pickerRow("D.TORRENT"));
    QVERIFY(!pickerRow("notes.txt"));

    clickRow("a.torrent");
    clickRow("c.torrent", Qt::ShiftModifier);
    QCOMPARE(chosenNames(), (QStringList{"a.torrent", "b.torrent", "c.torrent"}));
    clickRow("b.torrent", Qt::ControlModifier);
    clickRow("D.TORRENT", Qt::ControlModifier);
    QCOMPARE(chosenNames(), (QStringList{"a.torrent", "c.torrent", "D.TORRENT"}));
    // All files: the other files are offered too, and the choice stays.
    click("pickerFilter");
    QQuickItem* allFiles = nullptr;
    QTRY_VERIFY((allFiles = buttonWithText(S::current().allFilesFilter())));
    QTest::qWait(300);
    clickItem(window_, allFiles);
    QTRY_VERIFY(pickerRow("notes.txt"));
    QCOMPARE(chosenNames(), (QStringList{"a.torrent", "c.torrent", "D.TORRENT"}));
    // The keys go back to the list.
    QTRY_VERIFY(shown("pickerList")->hasActiveFocus());
    click("pickerOpen");
    QVERIFY(pickerGone());
    QObject* model = window_->findChild<QObject*>("taskAddModel");
    QCOMPARE(model->property("fileNames").toStringList(),
             (QStringList{"a.torrent", "c.torrent", "D.TORRENT"}));

    // Next time it opens where those came from; a double click opens a folder and takes a file.
    openPicker();
    QCOMPARE(picker()->property("folder").toString(), folder);
    doubleClickRow("sub");
    QTRY_COMPARE(picker()->property("folder").toString(), folder + "/sub");
    doubleClickRow("e.torrent");
    QVERIFY(pickerGone());
    QCOMPARE(model->property("fileNames").toStringList(),
             (QStringList{"a.torrent", "c.torrent", "D.TORRENT", "e.torrent"}));
    // Escape closes it and takes nothing.
    openPicker();
    QCOMPARE(picker()->property("folder").toString(), folder + "/sub");
    QTest::keyClick(window_, Qt::Key_Escape);
    QVERIFY(pickerGone());
    QVERIFY(opened("taskAddView"));
    QCOMPARE(model->property("files").toStringList().size(), 4);

    click("submitTask");
    QTRY_COMPARE(opener->property("answer").toString(), QString("4"));
    QTRY_COMPARE(inbox_.envelopes(WorkerMsgType::mission).size(), 4);
    const QList<WorkerMsg> sent = inbox_.envelopes(WorkerMsgType::mission);
    const Json& args = *std::get<MissionDataModel>(sent[0].data).arguments();
    QCOMPARE(QByteArray::fromBase64(args["additionalTr"]["metainfo"].get<std::string>().c_str()),
             QByteArray("d4:infod4:namea.torrentee"));
    ctl().workers.clear();
    ctl().nasList = saved;
  }

  // The list shows a dozen rows and more, and the mouse wheel and the keys move through it.
  void theFileDialogScrollsWithTheWheel() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    for (int i = 0; i < 60; ++i) {
      QFile file(QDir(folder).filePath(QStringLiteral("%1.torrent").arg(i, 2, 10, QChar(u'0'))));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QList<NasModel> saved;
    auto opener = openAddSheetForOneServer(saved);
    QVERIFY(opener);
    openPicker();
    goTo(folder);
    QQuickItem* list = shown("pickerList");
    QTRY_VERIFY(pickerRow("00.torrent"));
    QQuickItem* row = pickerRow("00.torrent");
    QVERIFY2(list->height() >= 12 * row->height(), qPrintable(QString::number(list->height())));

    QCOMPARE(list->property("contentY").toReal(), 0.0);
    turnWheel(window_, list, -3);
    QTRY_VERIFY(list->property("contentY").toReal() >= 2 * row->height());
    const qreal wheeled = list->property("contentY").toReal();
    // End goes to the last file and shows it; Shift+Up adds the one before it.
    QTest::keyClick(window_, Qt::Key_End);
    QTest::keyClick(window_, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(chosenNames(), (QStringList{"58.torrent", "59.torrent"}));
    QTRY_VERIFY(list->property("contentY").toReal() > wheeled);
    QTest::keyClick(window_, Qt::Key_Return);
    QVERIFY(pickerGone());
    QCOMPARE(window_->findChild<QObject*>("taskAddModel")->property("fileNames").toStringList(),
             (QStringList{"58.torrent", "59.torrent"}));
    click("taskAddCancel");
    QTRY_VERIFY(!opened("taskAddView"));
    ctl().workers.clear();
    ctl().nasList = saved;
  }
};

QTEST_MAIN(TestEditorSheets)
#include "tst_editor_sheets.moc"
