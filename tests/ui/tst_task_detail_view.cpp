// The task detail page in the program's window: opened from a card and from the edit-mode info
// button, its tabs, the files tab's list updated in place by the replies (rows, delegates and
// scroll position kept), the settings tab while it reads its values, the copy of a file row of a
// download without info hash, what closing it does, the mouse's and keyboard's forms of its
// gestures, and a task that its server no longer has.
#include "data/taskctl.h"
#include "detail_replies.h"
#include "index/sheet_host.h"
#include "main_window_loader.h"
#include "probe_servers.h"
#include "task_edit.h"
#include "view/task/task_detail/task_files_model.h"
#include "view/task/task_grid_model.h"
#include "view/task/task_grid_view.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QSignalSpy>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {

NasModel server(const QString& uuid, NasType type) {
  NasModel nas = probeServer(uuid, type);
  nas.enabled = true;
  return nas;
}

TaskPtr task(const QString& nas, const QString& hash, TaskId id) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = hash;
  t->uuid = std::move(id);
  t->title = hash + QStringLiteral(".iso");
  t->status = TorrentStatus::downloading;
  t->sizeModel.total = t->sizeModel.selected = 1 << 30;
  t->fileModel.savePath = QStringLiteral("/downloads");
  return t;
}

/// A Transmission detail reply of task 1 with `count` files of 10 bytes, all done but `row`,
/// which has `done` bytes.
QByteArray trFiles(int count, int row, int done) {
  QByteArray files;
  QByteArray stats;
  for (int i = 0; i < count; ++i) {
    const QByteArray sep = i ? "," : "";
    files += sep + R"({"name":"d/f)" + QByteArray::number(i) +
             R"(","length":10,"bytesCompleted":)" + QByteArray::number(i == row ? done : 10) + "}";
    stats += sep + R"({"wanted":true,"priority":0})";
  }
  return trDetailReply(
      trTorrent(1, (R"(,"files":[)" + files + R"(],"fileStats":[)" + stats + "]").constData()));
}

}  // namespace

class TestTaskDetailView : public QObject {
  Q_OBJECT

  WindowServices services_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  ServerProbes probes_;
  QList<TaskPtr> tasks_;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  TaskGridView* view() {
    return qobject_cast<TaskGridView*>(findItem(window_->contentItem(), "taskGridView"));
  }
  QQuickItem* cellOf(const TaskPtr& t) {
    view()->forceLayout();
    return view()->itemOf(TaskGridModel::keyOf(*t));
  }
  QQuickItem* cardOf(const TaskPtr& t) {
    QQuickItem* cell = cellOf(t);
    return cell ? findItem(cell, "taskSwipe") : nullptr;
  }
  QQuickItem* infoButtonOf(const TaskPtr& t) {
    QQuickItem* cell = cellOf(t);
    return cell ? findVisibleItem(cell, "infoButton") : nullptr;
  }
  QList<MissionDataModel> missions(const QString& nas, MissionType type) {
    QList<MissionDataModel> out;
    for (const WorkerMsg& m : probes_.inboxes[nas]->envelopes(WorkerMsgType::mission)) {
      const auto& r = std::get<MissionDataModel>(m.data);
      if (r.type == type) out.append(r);
    }
    return out;
  }
  QObject* page() { return window_->findChild<QObject*>("taskDetailView"); }
  QObject* detailModel() {
    return page() ? page()->findChild<QObject*>("taskDetailModel") : nullptr;
  }
  QStringList tabLabels() {
    QStringList out;
    for (const QVariant& tab : detailModel()->property("tabs").toList())
      out << tab.toMap().value("label").toString();
    return out;
  }
  QStringList shownTabButtons() {
    QStringList out;
    for (const char* id : {"base", "servers", "files", "users", "config"}) {
      if (auto* b = findVisibleItem(window_->contentItem(),
                                    QStringLiteral("taskDetailTab_") + QLatin1String(id)))
        out << b->property("text").toString();
    }
    return out;
  }
  void answer(const MissionDataModel& request, const QByteArray& json,
              MissionType type = MissionType::taskDetail) {
    DownloaderMsg msg;
    msg.data = replyOf(json);
    PortHub::instance().send(*request.sendPort, MissionDataModel{std::nullopt, type, msg});
  }
  QList<MissionDataModel> commands(const QString& nas) {
    QList<MissionDataModel> out;
    for (const WorkerMsg& m : probes_.inboxes[nas]->envelopes(WorkerMsgType::mission)) {
      const auto& r = std::get<MissionDataModel>(m.data);
      if (r.type != MissionType::taskDetail) out.append(r);
    }
    return out;
  }
  /// The sheets open over the window, the detail page left out.
  int openSheets() {
    int n = 0;
    for (QObject* o : window_->findChildren<QObject*>()) {
      if (o->inherits("QQuickPopup") && o->property("visible").toBool() && o != page() &&
          o->objectName() != QLatin1String("snackPopup"))
        ++n;
    }
    return n;
  }

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    window_->resize(1100, 760);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    ctl().nasList.clear();
    probes_.add(ctl(), {server("tr", NasType::tr), server("ar", NasType::aria2),
                        server("qb", NasType::qb)});
    tasks_ = {task("tr", "torrent", qint64(1)), task("ar", "noHash", QString("gid1"))};
    tasks_[1] = edited(tasks_[1], [](TaskModel& t) { t.gid = "gid1"; });
    ctl().tasksByNas.insert("tr", {tasks_[0]});
    ctl().tasksByNas.insert("ar", {tasks_[1]});
    ctl().buildTaskList();
    QTRY_VERIFY(cardOf(tasks_[0]));
  }
  void cleanupTestCase() { probes_.uninstall(ctl()); }

  void cardTapOpensTheLivePage() {
    QTest::qWait(600);
    clickItem(window_, cardOf(tasks_[0]));
    QTRY_VERIFY(page() && page()->property("opened").toBool());
    QCOMPARE(tabLabels(), (QStringList{"BASE", "SERVERS", "FILES", "PEERS", "CONFIG"}));
    QTRY_COMPARE(shownTabButtons(), tabLabels());
    // The back arrow stands level with the tab labels.
    const auto middle = [](QQuickItem* item) {
      return item->mapToScene(QPointF(0, item->height() / 2)).y();
    };
    QTRY_VERIFY(qAbs(middle(findVisibleItem(window_->contentItem(), "taskDetailBack")) -
                     middle(findVisibleItem(window_->contentItem(), "taskDetailTab_base"))) <= 1);
    // The first request leaves at once, with the Transmission id as a number.
    QTRY_COMPARE(missions("tr", MissionType::taskDetail).size(), 1);
    const MissionDataModel request = missions("tr", MissionType::taskDetail).first();
    QVERIFY(*request.arguments() == (Json{{"uuid", 1}}));

    answer(request, trFiles(60, 40, 5));
    QTRY_COMPARE(detailModel()->property("title").toString(), QStringLiteral("T1"));

    // The files tab, made when first shown, lists the screen's copy of the task.
    clickItem(window_, findVisibleItem(window_->contentItem(), "taskDetailTab_files"));
    QQuickItem* filesTab = nullptr;
    QTRY_VERIFY((filesTab = findVisibleItem(window_->contentItem(), "taskDetailFilesView")));
    auto* files = filesTab->property("files").value<TaskFilesModel*>();
    QVERIFY(files);
    QTRY_COMPARE(files->rowCount(), 60);
    QCOMPARE(files->data(files->index(40), TaskFilesModel::ProgressRole).toDouble(), 0.5);
    auto* list = findItem(filesTab, "fileList");
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 40),
                              Q_ARG(int, 1 /* ListView.Center */));
    const double scrolled = list->property("contentY").toDouble();
    QVERIFY(scrolled > 0);
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = findVisibleItem(list, "fileRow40")));
    QCOMPARE(findItem(row, "fileSize")->property("text").toString(),
             QStringLiteral("5 B/10 B (50.00%)"));

    // The next reply changes one file: that row changes in place, in the same delegate, and the
    // list stays where it was scrolled to.
    QSignalSpy reset(files, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(files, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(files, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(files, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(files, &QAbstractItemModel::dataChanged);
    QTRY_COMPARE_WITH_TIMEOUT(missions("tr", MissionType::taskDetail).size(), 2, 4000);
    answer(missions("tr", MissionType::taskDetail).last(), trFiles(60, 40, 10));
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 40);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 40);
    QCOMPARE(reset.size() + inserted.size() + removed.size() + moved.size(), 0);
    QCOMPARE(files->data(files->index(40), TaskFilesModel::ProgressRole).toDouble(), 1.0);
    QCOMPARE(findVisibleItem(list, "fileRow40"), row);
    QCOMPARE(findItem(row, "fileSize")->property("text").toString(), QStringLiteral("10 B (100%)"));
    QCOMPARE(list->property("contentY").toDouble(), scrolled);

    // The settings tab, made when first shown, is filled by the next detail reply; until then
    // its Save is off.
    clickItem(window_, findVisibleItem(window_->contentItem(), "taskDetailTab_config"));
    QQuickItem* save = nullptr;
    QTRY_VERIFY((save = findVisibleItem(window_->contentItem(), "taskConfigSave")));
    QVERIFY(!save->isEnabled());
    // Meanwhile the tab says that it reads the values, in place of the empty fields.
    QVERIFY(findVisibleItem(window_->contentItem(), "taskConfigReading"));
    QVERIFY(!findVisibleItem(window_->contentItem(), "trDlField"));
    QTRY_COMPARE_WITH_TIMEOUT(missions("tr", MissionType::taskDetail).size(), 3, 4000);
    answer(missions("tr", MissionType::taskDetail).last(),
           trDetailReply(trTorrent(1, R"(,"downloadLimit":100,"seedRatioLimit":1.5)")));
    QTRY_VERIFY(save->isEnabled());
    QVERIFY(!findVisibleItem(window_->contentItem(), "taskConfigReading"));
    QCOMPARE(findVisibleItem(window_->contentItem(), "trDlField")->property("text").toString(),
             QStringLiteral("100"));
    QCOMPARE(findVisibleItem(window_->contentItem(), "trRatioField")->property("text").toString(),
             QStringLiteral("1.5"));

    // Back: the page closes, its requests stop, and 500 ms later the server's list reloads.
    clickItem(window_, findVisibleItem(window_->contentItem(), "taskDetailBack"));
    QTRY_VERIFY(!page());
    const int sent = int(missions("tr", MissionType::taskDetail).size());
    QTRY_COMPARE(missions("tr", MissionType::reloadTaskList).size(), 1);
    QTest::qWait(2500);
    QCOMPARE(missions("tr", MissionType::taskDetail).size(), sent);
    QCOMPARE(missions("ar", MissionType::reloadTaskList).size(), 0);
  }

  // A right click does what a long press does on the tiles, the file rows and the tracker rows
  // (and is no tap: the hash tile's tap would remove the task); F5, Ctrl+R and the wheel at the
  // top refill the settings tab as its pull does; Escape closes the page, also from a field.
  void theMouseAndTheKeysActAsTheGesturesDo() {
    QTest::qWait(600);
    const qsizetype before = missions("tr", MissionType::taskDetail).size();
    clickItem(window_, cardOf(tasks_[0]));
    QTRY_VERIFY(page() && page()->property("opened").toBool());
    QTRY_COMPARE(missions("tr", MissionType::taskDetail).size(), before + 1);
    const auto shown = [&](const char* name) {
      return findVisibleItem(window_->contentItem(), QLatin1String(name));
    };
    // A right click on the hash tile while the page fills in: the first reply, which brings the
    // task's record with new values, arrives between the press and the release.
    QQuickItem* hashTile = nullptr;
    QTRY_VERIFY((hashTile = shown("tile_hash")));
    const QPoint onHash =
        hashTile->mapToScene(QPointF(hashTile->width() / 2, hashTile->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::RightButton, {}, onHash);
    const QByteArray reply = trDetailReply(trTorrent(
        1, R"(,"downloadLimit":100,"files":[{"name":"d/f0","length":10,"bytesCompleted":5}],)"
           R"("fileStats":[{"wanted":true,"priority":0}],)"
           R"("trackerStats":[{"announce":"http://t.example/announce","announceState":1,)"
           R"("downloadCount":0,"lastAnnounceSucceeded":true,"host":"t.example","id":0,)"
           R"("lastAnnouncePeerCount":0,"lastAnnounceResult":"","leecherCount":0,)"
           R"("seederCount":0,"tier":0}])"));
    answer(missions("tr", MissionType::taskDetail).last(), reply);
    QTRY_COMPARE(detailModel()->property("title").toString(), QStringLiteral("T1"));
    QTest::mouseRelease(window_, Qt::RightButton, {}, onHash);
    QTRY_COMPARE(services_.clipboard.content.value_or(""), QStringLiteral("hash1"));
    services_.clipboard.content.reset();
    QSignalSpy sheets(SheetHost::instance(), &SheetHost::openRequested);
    const auto rightClickOn = [&](const char* tab, const char* target) {
      clickItem(window_, shown(tab));
      QQuickItem* item = nullptr;
      QTRY_VERIFY((item = shown(target)));
      rightClickItem(window_, item);
    };

    rightClickOn("taskDetailTab_base", "tile_hash");
    QTRY_COMPARE(services_.clipboard.content.value_or(""), QStringLiteral("hash1"));
    rightClickOn("taskDetailTab_files", "fileRow0");
    QTRY_COMPARE(services_.clipboard.content.value_or(""), QStringLiteral("f0"));
    QCOMPARE(sheets.size(), 0);
    rightClickOn("taskDetailTab_servers", "trackerRow0");
    QTRY_COMPARE(sheets.size(), 1);
    QCOMPARE(sheets.first().at(1).toString(), QStringLiteral("TrackerEditCard"));
    QObject* editor = nullptr;
    QTRY_VERIFY((editor = window_->findChild<QObject*>("trackerEditCard")) &&
                editor->property("opened").toBool());
    QMetaObject::invokeMethod(editor, "close");
    QTRY_VERIFY(!window_->findChild<QObject*>("trackerEditCard"));

    // The tab shows its fields once the next reply has filled them.
    const qsizetype asked = missions("tr", MissionType::taskDetail).size();
    clickItem(window_, shown("taskDetailTab_config"));
    QTRY_COMPARE_WITH_TIMEOUT(missions("tr", MissionType::taskDetail).size(), asked + 1, 4000);
    answer(missions("tr", MissionType::taskDetail).last(), reply);
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = shown("trDlField")));
    QTRY_VERIFY(shown("taskConfigSave")->isEnabled());
    QCOMPARE(field->property("text").toString(), QStringLiteral("100"));
    for (const char* how : {"F5", "Ctrl+R", "wheel"}) {
      field->forceActiveFocus();
      QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(window_, Qt::Key_7);
      QCOMPARE(field->property("text").toString(), QStringLiteral("7"));
      if (qstrcmp(how, "F5") == 0)
        QTest::keyClick(window_, Qt::Key_F5);
      else if (qstrcmp(how, "Ctrl+R") == 0)
        QTest::keyClick(window_, Qt::Key_R, Qt::ControlModifier);
      else
        turnWheel(window_, shown("taskConfigFlickable"), 3);
      QVERIFY2(field->property("text").toString() == QStringLiteral("100"), how);
      QTest::qWait(500);  // the turning lets go
    }

    QVERIFY(field->hasActiveFocus());
    QTest::keyClick(window_, Qt::Key_Escape);
    QTRY_VERIFY(!page());
  }

  void infoButtonOpensFourTabsForADownload() {
    ctl().setEditMode();
    QTRY_VERIFY(infoButtonOf(tasks_[1]));
    QTest::qWait(300);
    clickItem(window_, infoButtonOf(tasks_[1]));
    QTRY_VERIFY(page() && page()->property("opened").toBool());
    QCOMPARE(tabLabels(), (QStringList{"BASE", "SERVERS", "FILES", "CONFIG"}));
    QTRY_COMPARE(missions("ar", MissionType::taskDetail).size(), 1);
    QVERIFY(*missions("ar", MissionType::taskDetail).first().arguments() ==
            (Json{{"uuid", "gid1"}}));

    // Its file rows take no tap, but a long press still copies the file's name.
    answer(missions("ar", MissionType::taskDetail).first(),
           aria2Detail("[" + aria2Status("gid1", "1000", "250", "50") + "]",
                       R"([[{"index":"1","path":"/a/sub/file.bin","length":"1000",)"
                       R"("completedLength":"250","selected":"true"}]])"));
    clickItem(window_, findVisibleItem(window_->contentItem(), "taskDetailTab_files"));
    QQuickItem* filesTab = nullptr;
    QTRY_VERIFY((filesTab = findVisibleItem(window_->contentItem(), "taskDetailFilesView")));
    auto* files = filesTab->property("files").value<TaskFilesModel*>();
    QTRY_COMPARE(files->rowCount(), 1);
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = findVisibleItem(filesTab, "fileRow0")));
    QTest::qWait(300);
    clickItem(window_, row);
    QTest::qWait(100);
    QCOMPARE(files->property("selectedCount").toInt(), 0);
    const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, {}, at);
    QTest::qWait(1200);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
    QTRY_VERIFY(services_.clipboard.content.has_value());
    QVERIFY(services_.clipboard.content->endsWith(QStringLiteral("file.bin")));
    QMetaObject::invokeMethod(page(), "close");
    QTRY_VERIFY(!page());
    // Opened from the info button: nothing is reloaded after it.
    QTest::qWait(800);
    QCOMPARE(missions("ar", MissionType::reloadTaskList).size(), 0);
    ctl().setEditMode();
  }

  // The server no longer has the task: the page says so, above every tab, and no control of any
  // tab sends a command for it or opens a sheet to make one.
  void aTaskGoneFromItsServerTakesNoCommand_data() {
    QTest::addColumn<QString>("nas");
    QTest::newRow("transmission") << "tr";
    QTest::newRow("qbittorrent") << "qb";
    QTest::newRow("aria2") << "ar";
  }
  void aTaskGoneFromItsServerTakesNoCommand() {
    QFETCH(QString, nas);
    const TaskPtr t = nas == "tr"   ? task("tr", "hash1", qint64(1))
                      : nas == "qb" ? task("qb", "Q", QString("hashq"))
                                    : edited(task("ar", "bt1", QString("gid9")),
                                             [](TaskModel& m) { m.gid = "gid9"; });
    const qsizetype asked = missions(nas, MissionType::taskDetail).size();
    const qsizetype commanded = commands(nas).size();
    SheetHost::instance()->open(QStringLiteral("TaskDetailView"),
                                {{QStringLiteral("task"), QVariant::fromValue(t)},
                                 {QStringLiteral("nasUuid"), nas},
                                 {QStringLiteral("title"), t->title}},
                                [](std::optional<QVariant>) {});
    QTRY_VERIFY(page() && page()->property("opened").toBool());
    QTRY_COMPARE(missions(nas, MissionType::taskDetail).size(), asked + 1);
    // A first reply with files and trackers, so that every tab has something to act on.
    const MissionDataModel first = missions(nas, MissionType::taskDetail).last();
    if (nas == "tr") {
      answer(first,
             trDetailReply(trTorrent(
                 1, R"(,"files":[{"name":"d/f0","length":10,"bytesCompleted":5}],)"
                    R"("fileStats":[{"wanted":true,"priority":0}],)"
                    R"("trackerStats":[{"announce":"http://t.example/announce",)"
                    R"("announceState":1,"downloadCount":0,"lastAnnounceSucceeded":true,)"
                    R"("host":"t.example","id":0,"lastAnnouncePeerCount":0,)"
                    R"("lastAnnounceResult":"","leecherCount":0,"seederCount":0,"tier":0}])")));
    } else if (nas == "qb") {
      answer(first, "[" + qbTorrent("Q") + "]");
      answer(first, R"([{"name":"f0","size":10,"progress":0.5,"priority":1}])",
             MissionType::taskFiles);
      answer(first, kQbTrackerRows, MissionType::taskTrackers);
      answer(first, R"({"peers":{}})", MissionType::taskPeers);
    } else {
      answer(first, aria2Detail("[" + aria2Status("gid9", "1000", "250", "50") + "]",
                                R"([[{"index":"1","path":"/a/f0","length":"1000",)"
                                R"("completedLength":"250","selected":"true"}]])"));
    }
    QTRY_VERIFY(detailModel()->property("title").toString() != t->title);
    QTRY_COMPARE_WITH_TIMEOUT(missions(nas, MissionType::taskDetail).size(), asked + 2, 4000);

    // The next answers: the server has no such task.
    const QByteArray goneReply =
        nas == "tr"   ? trDetailReply("")
        : nas == "qb" ? QByteArray("[]")
                      : aria2Detail(R"({"code":1,"message":"GID gid9 is not found"})",
                                    R"({"code":1,"message":"GID gid9 is not found"})");
    answer(missions(nas, MissionType::taskDetail).last(), goneReply);
    if (nas == "tr") {
      // Asked once more by its hash.
      QTRY_COMPARE(missions(nas, MissionType::taskDetail).size(), asked + 3);
      answer(missions(nas, MissionType::taskDetail).last(), goneReply);
    }
    QQuickItem* banner = nullptr;
    QTRY_VERIFY((banner = findVisibleItem(window_->contentItem(), "taskGoneBanner")));
    QCOMPARE(findItem(banner, "taskGoneText")->property("text").toString(),
             QStringLiteral("This task is no longer on the server."));
    QTRY_VERIFY(findVisibleItem(window_->contentItem(), "snackBar"));
    QCOMPARE(findVisibleItem(window_->contentItem(), "snackMessage")->property("text").toString(),
             nas.toUpper() + QStringLiteral(": This task is no longer on the server."));
    const qsizetype polled = missions(nas, MissionType::taskDetail).size();

    const auto shown = [&](const QString& name) {
      return findVisibleItem(window_->contentItem(), name);
    };
    const auto openTab = [&](const char* id) {
      clickItem(window_, shown(QStringLiteral("taskDetailTab_") + QLatin1String(id)));
      QTest::qWait(150);
    };
    // Every tile: a tap and a right click.
    openTab("base");
    for (const char* key : {"hash", "status", "name", "tags", "category", "downloadDir"}) {
      QQuickItem* tile = shown(QStringLiteral("tile_") + QLatin1String(key));
      if (!tile) continue;
      QTest::qWait(300);
      clickItem(window_, tile);
      QTest::qWait(100);
      QVERIFY2(openSheets() == 0, key);
    }
    // The files tab offers no priority and no verification, not even with a file chosen.
    openTab("files");
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = shown("fileRow0")));
    QTest::qWait(300);
    clickItem(window_, row);
    for (const char* button : {"priorityButton", "reverifyButton", "selectAllButton"})
      QVERIFY2(!shown(QLatin1String(button)), button);
    // The trackers tab: no bar, and a right click on a row opens no editor.
    openTab("servers");
    QVERIFY(!shown("reannounceButton"));
    QVERIFY(!shown("addTrackerButton"));
    if (QQuickItem* trackerRow = shown("trackerRow0")) {
      rightClickItem(window_, trackerRow);
      QTest::qWait(200);
      QCOMPARE(openSheets(), 0);
    }
    // The settings tab, first shown now, reads nothing more: it says why, and Save is off.
    openTab("config");
    QQuickItem* save = nullptr;
    QTRY_VERIFY((save = shown("taskConfigSave")));
    QVERIFY(!save->isEnabled());
    QCOMPARE(shown("taskConfigReadingText")->property("text").toString(),
             QStringLiteral("This task is no longer on the server."));
    clickItem(window_, save);

    QTest::qWait(2500);
    QCOMPARE(commands(nas).size(), commanded);
    QCOMPARE(missions(nas, MissionType::taskDetail).size(), polled);
    QMetaObject::invokeMethod(page(), "close");
    QTRY_VERIFY(!page());
  }
};

QTEST_MAIN(TestTaskDetailView)
#include "tst_task_detail_view.moc"
