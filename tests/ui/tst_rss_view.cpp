// The feed page clicked through against a loopback feed: the list and its counts, the read
// action and its pane opened by a mouse drag, the detail page (which fetches nothing of the
// description), the source editor and the source drawer.
#include "data/taskctl.h"
#include "data/taskctl_rss.h"
#include "func/html_clean.h"
#include "index/sheet_host.h"
#include "main_window_loader.h"
#include "scripted_http_server.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

// Loads one feed of two items from a local scripted server and works through the feed page by
// object name, comparing the items with the state object and with the requests the server has
// recorded. The slots build on each other. The first one shows the page and causes the single
// load, and the request count must still be 1 when the editor slot ends. The editor slot adds the
// source at index 1, the drawer slot switches it off and edits it, and the last slot removes it.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestRssView : public QObject {
  Q_OBJECT

  WindowServices services_;
  // No slot resets the engine here. Members are destroyed in reverse order: server_ goes first,
  // then the engine, then the services it was loaded with.
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  ScriptedHttpServer server_;

  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  void click(const QString& name) {
    QTest::qWait(20);
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable(name));
    clickItem(window_, target);
  }
  QObject* popup(const QString& name) { return window_->findChild<QObject*>(name); }
  bool opened(const QString& name) {
    QObject* p = popup(name);
    return p && p->property("opened").toBool();
  }
  QString text(const QString& name) {
    QQuickItem* i = shown(name);
    return i ? i->property("text").toString() : QString();
  }
  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QString barTitle() {
    QQuickItem* view = findItem(window_->contentItem(), QStringLiteral("RssView"));
    QQuickItem* title = view ? findItem(view, QStringLiteral("appBarTitle")) : nullptr;
    return title ? title->property("text").toString() : QString();
  }
  // Finds the feed page's place in the navigation list and taps that index, so the test does not
  // depend on the order of the entries. If the feed entry is missing, nothing is tapped and the
  // waits that follow fail.
  void showRss() {
    QObject* home = findItem(window_->contentItem(), QStringLiteral("indexView"));
    auto* model = home->property("model").value<QObject*>();
    const QVariantList items = model->property("navigationItems").toList();
    for (int i = 0; i < items.size(); ++i) {
      if (items[i].toMap().value(QStringLiteral("page")).toString() == u"rss")
        QMetaObject::invokeMethod(model, "tap", Q_ARG(int, i));
    }
  }

 private slots:
  // Runs before each test function, which is needed because a pattern given to failOnWarning holds
  // for one function only.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop"))); }

  void initTestCase() {
    QFile f(QStringLiteral(MORVIK_FIXTURES_DIR "/rss/media.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The fixture's image address is pointed at this server, so that fetching the image would
    // leave an entry in server_.requests. The handler below answers whatever path is asked with
    // the same feed, and holds its own copy of it.
    const QByteArray feed = f.readAll().replace("IMG_URL", server_.url("/IMG").toUtf8());
    server_.setHandler(
        [feed](const ScriptedRequest&) { return ScriptedResponse::text(200, feed); });
    engine_ = loadMainWindow(services_);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().value(0));
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    ctl().changeRssViewEnable(true);
    RSS::addRssSrv(ctl(), Rss{"src-1", "Loopback", server_.url("/feed?passkey=abc"), "", true});
  }

  void listLoadsWhenShown() {
    showRss();
    QTRY_VERIFY(shown(QStringLiteral("rssRow_1")));
    QCOMPARE(server_.requests.size(), 1);
    QCOMPARE(server_.requests[0].target, QByteArray("/feed?passkey=abc"));
    // The title counts unread items before the total: 2/2 here, and 1/2 once one of them has been
    // marked read.
    QCOMPARE(barTitle(), QStringLiteral("RSS (2/2)"));
    QCOMPARE(text(QStringLiteral("rssRowTitle_0")), QStringLiteral("First"));
    QCOMPARE(text(QStringLiteral("rssRowTitle_1")), QStringLiteral("NO NAME"));
    QVERIFY(shown(QStringLiteral("rssRowChips_0")));
  }

  void readActionFlipsTheMark() {
    QQuickItem* row = shown(QStringLiteral("rssRow_0"));
    QVERIFY(row);
    QMetaObject::invokeMethod(row, "runAction");
    QCOMPARE(ctl().readRssItems, QStringList{"g1"});
    // The dot fades out by opacity, which takes time, and shown() must still find it at 0.0.
    QTRY_COMPARE(shown(QStringLiteral("rssUnreadDot_0"))->opacity(), 0.0);
    QCOMPARE(text(QStringLiteral("snackMessage")), QStringLiteral("Mark as read."));
    QCOMPARE(barTitle(), QStringLiteral("RSS (1/2)"));
    QMetaObject::invokeMethod(row, "runAction");
    QVERIFY(ctl().readRssItems.isEmpty());
    QCOMPARE(text(QStringLiteral("snackMessage")), QStringLiteral("Mark as unread."));
    // An item without a guid keeps no mark and says nothing.
    QMetaObject::invokeMethod(shown(QStringLiteral("rssRow_1")), "runAction");
    QVERIFY(ctl().readRssItems.isEmpty());
  }

  // A mouse drag from the row's start opens its pane, a little more than half its width is
  // enough; a turn of the wheel closes it and sends nothing.
  void aShortDragOpensTheRowPaneAndTheWheelClosesIt() {
    QQuickItem* list = shown(QStringLiteral("rssFileList"));
    QQuickItem* row = shown(QStringLiteral("rssRow_0"));
    QVERIFY(list && row);
    // The drag covers 0.6 of the pane's width in ten steps: for a pane 100 wide, 6 at a time up to
    // 60. Small steps with waits between them let the row see a drag in progress and not a single
    // jump.
    const double pane = row->property("paneWidth").toDouble();
    const QPointF from = row->mapToScene(QPointF(20, row->height() / 2));
    QTest::mousePress(window_, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= 10; ++i) {
      QTest::mouseMove(window_, (from + QPointF(pane * 0.6 * i / 10, 0)).toPoint());
      QTest::qWait(10);
    }
    QTest::mouseRelease(window_, Qt::LeftButton, {}, (from + QPointF(pane * 0.6, 0)).toPoint());
    // openRow holds the index of the row whose pane is open, 0 being the first row and -1 none.
    QTRY_COMPARE(list->property("openRow").toInt(), 0);
    turnWheel(window_, list, -1);
    QTRY_COMPARE(list->property("openRow").toInt(), -1);
    QVERIFY(ctl().readRssItems.isEmpty());
  }

  void detailLoadsNothingAndMarksRead() {
    click(QStringLiteral("rssRowTitle_0"));
    QTRY_VERIFY(opened(QStringLiteral("rssItemDetail")));
    QTRY_VERIFY(text(QStringLiteral("rssDetailBody")).contains(QStringLiteral("<b>world</b>")));
    const QString body = text(QStringLiteral("rssDetailBody"));
    QVERIFY(!body.contains(QStringLiteral("img")));
    QTest::qWait(300);
    // The image address was rewritten in initTestCase to lead here, and the wait above leaves time
    // for a late fetch, so an absent /IMG shows that the description's image was not requested.
    for (const ScriptedRequest& r : server_.requests) QVERIFY(r.path != "/IMG");
    click(QStringLiteral("rssDetailOpen"));
    QCOMPARE(services_.browser.opened.value(0), QUrl(QStringLiteral("https://example.org/1")));
    click(QStringLiteral("rssDetailBack"));
    QTRY_VERIFY(!opened(QStringLiteral("rssItemDetail")));
    QTRY_COMPARE(ctl().readRssItems, QStringList{"g1"});
  }

  // A description of megabytes is cleaned off the interface thread: the page opens with a
  // spinner while the window goes on, and then shows the description's start, cut and marked.
  void longDescriptionIsCleanedAsideAndShownCut() {
    RssItem item;
    item.title = QStringLiteral("Long");
    // 20,000 tags of 3 characters, then a paragraph with a million words of 5: 60,000 + 3 +
    // 5,000,000 + 4 = 5,060,007 characters. The unknown tags in front must not show up in the
    // cleaned start.
    item.description = QStringLiteral("<x>").repeated(20'000) + QStringLiteral("<p>") +
                       QStringLiteral("word ").repeated(1'000'000) + QStringLiteral("</p>");
    // Put straight into the state under the source's id. The feed's own items have rows 0 and 1,
    // so this one becomes row 2; it is taken out again at the end.
    ctl().rssItems.append(RssItemN{QStringLiteral("src-1"), item});
    ctl().notifyListeners();
    QTRY_VERIFY(shown(QStringLiteral("rssRowTitle_2")));
    QQuickItem* list = shown(QStringLiteral("rssFileList"));
    QMetaObject::invokeMethod(list, "openDetail", Q_ARG(QVariant, 2), Q_ARG(QVariant, QVariant()));
    // Not cleaned yet when the page opens.
    QVERIFY(popup(QStringLiteral("rssItemDetail")));
    // Has to be read before the event loop runs again, since the result could arrive then and
    // clear the flag. That is why this is a plain compare and not a wait.
    QCOMPARE(popup(QStringLiteral("rssItemDetail"))->property("cleaning").toBool(), true);
    QTRY_VERIFY(shown(QStringLiteral("rssDetailBusy")));
    QTRY_VERIFY_WITH_TIMEOUT(!text(QStringLiteral("rssDetailBody")).isEmpty(), 30000);
    QVERIFY(!shown(QStringLiteral("rssDetailBusy")));
    const QString body = text(QStringLiteral("rssDetailBody"));
    QVERIFY2(body.size() <= HtmlClean::maxShownChars, qPrintable(QString::number(body.size())));
    QVERIFY(body.startsWith(QStringLiteral("<p>word word ")));
    QVERIFY(body.endsWith(QStringLiteral("…")));
    click(QStringLiteral("rssDetailBack"));
    QTRY_VERIFY(!popup(QStringLiteral("rssItemDetail")));
    ctl().rssItems.removeLast();
    ctl().notifyListeners();
  }

  // The download button hands the enclosure's address to the add-task sheet; closing it, even
  // with Cancel, marks the item read.
  void downloadOpensTheAddSheetAndMarksRead() {
    // An earlier slot left g1 marked as read; without this reset the final check would pass before
    // the sheet was closed.
    RSS::markRssItemAsRead(ctl(), QStringLiteral("g1"), false);
    QSignalSpy asked(SheetHost::instance(), &SheetHost::openRequested);
    click(QStringLiteral("rssRowDownload_0"));
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(asked[0][1].toString(), QStringLiteral("TaskAddView"));
    QCOMPARE(asked[0][2].toMap().value("text").toString(),
             QStringLiteral("https://example.org/1.torrent"));
    QTRY_VERIFY(opened(QStringLiteral("taskAddView")));
    QVERIFY(ctl().readRssItems.isEmpty());
    click(QStringLiteral("taskAddCancel"));
    QTRY_COMPARE(ctl().readRssItems, QStringList{"g1"});
    QTRY_VERIFY(!popup(QStringLiteral("taskAddView")));
  }

  void editorSavesBlanksAsTyped() {
    click(QStringLiteral("rssAddSource"));
    QTRY_VERIFY(opened(QStringLiteral("itemAddCard")));
    QQuickItem* save = shown(QStringLiteral("itemAddSave"));
    QVERIFY(save && !save->isEnabled());
    QCOMPARE(save->property("text").toString(), QStringLiteral("ADD FEED"));
    // A title alone does not enable the button. Once the address is filled too it turns on, even
    // though both hold nothing but blanks, and they are stored untrimmed.
    shown(QStringLiteral("titleField"))->setProperty("text", QStringLiteral("  "));
    QVERIFY(!save->isEnabled());
    shown(QStringLiteral("urlField"))->setProperty("text", QStringLiteral(" "));
    QTRY_VERIFY(save->isEnabled());
    click(QStringLiteral("itemAddSave"));
    QTRY_COMPARE(ctl().rssList.size(), 2);
    QCOMPARE(ctl().rssList[1].title, QStringLiteral("  "));
    QCOMPARE(ctl().rssList[1].url, QStringLiteral(" "));
    QVERIFY(ctl().rssList[1].enabled);
    QVERIFY(!ctl().rssList[1].id.isEmpty());
    // Adding a source loads nothing.
    QCOMPARE(server_.requests.size(), 1);
    QTRY_VERIFY(!popup(QStringLiteral("itemAddCard")));
  }

  void drawerTogglesAndEdits() {
    click(QStringLiteral("rssDrawerButton"));
    QTRY_VERIFY(opened(QStringLiteral("rssDrawer")));
    QTest::qWait(400);
    click(QStringLiteral("rssSource_1"));
    QVERIFY(!ctl().rssList[1].enabled);
    click(QStringLiteral("rssSourceEdit_1"));
    QTRY_VERIFY(opened(QStringLiteral("itemAddCard")));
    QCOMPARE(text(QStringLiteral("itemAddSave")), QStringLiteral("SAVE CHANGES"));
    shown(QStringLiteral("titleField"))->setProperty("text", QStringLiteral("Edited"));
    click(QStringLiteral("itemAddSave"));
    QTRY_COMPARE(ctl().rssList[1].title, QStringLiteral("Edited"));
    // The click on rssSource_1 had switched this source off; saving the edit leaves it enabled.
    QVERIFY(ctl().rssList[1].enabled);
    QCOMPARE(ctl().rssList.size(), 2);
  }

  // The confirmation answers after the list has moved: the source asked about goes, not the one
  // that now stands at its row.
  void removalNamesTheSource() {
    QObject* sources = findItem(window_->contentItem(), QStringLiteral("rssSrvView"));
    QVERIFY(sources);
    const QString asked = ctl().rssList[1].id;
    QMetaObject::invokeMethod(sources, "askRemove", Q_ARG(QVariant, asked),
                              Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(opened(QStringLiteral("confirmCard")));
    // While the question is open the list goes from [src-1, asked] to [src-0, src-1, asked], so
    // index 1 now holds src-1. Removal by index would take src-1; removal by id leaves src-0 and
    // src-1.
    ctl().rssList.prepend(Rss{"src-0", "Prepended", "http://127.0.0.1:1/", "", false});
    ctl().notifyListeners();
    click(QStringLiteral("confirmButton"));
    QTRY_COMPARE(ctl().rssList.size(), 2);
    QCOMPARE(ctl().rssList[0].id, QStringLiteral("src-0"));
    QCOMPARE(ctl().rssList[1].id, QStringLiteral("src-1"));
  }
};

QTEST_MAIN(TestRssView)
#include "tst_rss_view.moc"
