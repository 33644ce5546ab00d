// The settings screens clicked through in the real window: the hub's tiles and sheets, pages
// pushed over the home view and closed again, the allow sheet, the alias editor and the
// clipboard.
#include "data/taskctl.h"
#include "index/index_view_model.h"
#include "index/sheet_host.h"
#include "index/system_clipboard.h"
#include "main_window_loader.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>

// Drives the settings pages of one main window by object name and checks them against the shared
// state object. initTestCase loads the window and opens the hub; the slots after it click tiles,
// wait for the page or sheet to settle, and compare what the items show with what ctl() holds.
// Window, state and the services' records carry over from slot to slot, so a slot that opens a
// page goes back to the hub, and changes that later slots would trip over, such as the language or
// the server list, are undone.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {
NasModel server(const QString& uuid, NasType type, bool enabled, bool loggedIn) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = uuid.toUpper();
  nas.type = type;
  nas.enabled = enabled;
  nas.tmp->loggedIn = loggedIn;
  return nas;
}
}  // namespace

class TestProfileWindow : public QObject {
  Q_OBJECT

  WindowServices services_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;

  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  // Looks the item up after the wait, so the click goes where the latest layout put it. When
  // nothing visible has that name the check fails and leaves this helper alone; the calling slot
  // goes on with its next line.
  void click(const QString& name) {
    QTest::qWait(20);
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable(name));
    clickItem(window_, target);
  }
  /// The title bar's text of the page `page`.
  QString pageTitle(const QString& page) {
    QQuickItem* title = findVisibleItem(shown(page), QStringLiteral("appBarTitle"));
    return title ? title->property("text").toString() : QString();
  }
  // A popup is an object and not an item, so it is sought in the window's object tree, where it is
  // found visible or not. Null means it has been destroyed, which is what the waits on !popup(...)
  // look for.
  QObject* popup(const QString& name) { return window_->findChild<QObject*>(name); }
  bool sheetOpened(const QString& name) {
    QObject* sheet = popup(name);
    return sheet && sheet->property("opened").toBool();
  }
  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QObject* navigator() { return shown("ProfileView")->property("navigator").value<QObject*>(); }
  int depth() { return navigator()->property("depth").toInt(); }
  QString tileValue(const QString& tile) {
    QQuickItem* value = shown(tile + "Value");
    return value ? value->property("text").toString() : QString();
  }
  /// Waits until the page `name` is the one shown and its push has ended.
  bool pageShown(const QString& name) {
    QQuickItem* page = shown(name);
    return page && page->x() == 0 && !navigator()->property("busy").toBool();
  }
  /// No popup is open or still closing.
  bool noPopup() {
    // Takes the descendants that have an opened property for popups. It asks visible instead of
    // opened, because a closing popup already has opened false while its exit transition still
    // draws it.
    for (QObject* o : window_->findChildren<QObject*>()) {
      if (o->property("opened").isValid() && o->property("visible").toBool()) return false;
    }
    return true;
  }
  // Leaves the current page by its back button. The order matters: a popup still closing could
  // take the click, the depth must be read before the click to show that one page was popped, and
  // the last wait keeps the next click out of the running transition.
  void back() {
    QTRY_VERIFY(noPopup());
    const int before = depth();
    click("profileBack");
    QTRY_COMPARE(depth(), before - 1);
    QTRY_VERIFY(!navigator()->property("busy").toBool());
  }

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // Tall enough for the longest page to show every control without scrolling.
    window_->resize(1100, 1400);
    ctl().setLanguage(UserLang::en);
    click("nav_more");
    QVERIFY(shown("ProfileView"));
  }

  void pagesCoverTheNavigationAndCloseBackToTheHub() {
    QCOMPARE(tileValue("tileTimeout"), QStringLiteral("10"));
    QCOMPARE(tileValue("tileServerAlias"), QStringLiteral("0"));
    click("tileTimeout");
    QTRY_VERIFY(pageShown("TimeOutSetView"));
    // The page lies over the bottom navigation.
    QQuickItem* page = shown("TimeOutSetView");
    // The page's bottom edge is mapped to scene coordinates and must meet the window's. A page
    // that ended where the navigation bar begins would fall short of it by the bar's height.
    QCOMPARE(page->mapToScene(QPointF(0, page->height())).y(), qreal(window_->height()));
    QCOMPARE(shown("timeoutValueNumber")->property("text").toString(), QStringLiteral("10"));
    ctl().setTimeout(25);
    // The page is open while the state changes and has to follow at once, as this is a compare
    // without a wait. The 25 stays in the state for the rest of the run.
    QCOMPARE(shown("timeoutValueNumber")->property("text").toString(), QStringLiteral("25"));
    back();
    QTRY_VERIFY(!shown("TimeOutSetView"));
    QCOMPARE(tileValue("tileTimeout"), QStringLiteral("25"));
  }

  void speedLimitSheetOpensThePageOfTheServersKind() {
    // One server per case: disabled, enabled but not logged in, and logged in. The third alone can
    // be chosen, and its type qb decides that SpeedLimitQbView is pushed.
    ctl().nasList = {server("off", NasType::tr, false, false),
                     server("wait", NasType::tr, true, false),
                     server("qb", NasType::qb, true, true)};
    // Written straight into the list, which tells no listener, hence the notifyListeners below.
    // The stored 2048 appears as 2 in limitDlField; the upload limit stays unset for the check of
    // the empty field.
    ctl().nasList[2].tmp->limit.dlSpeed = 2048;
    ctl().notifyListeners();
    click("tileSpeedLimit");
    QTRY_VERIFY(sheetOpened("speedLimitServerSheet"));
    QVERIFY(!shown("speedLimitServer0")->isEnabled());
    QVERIFY(!shown("speedLimitServer1")->isEnabled());
    click("speedLimitServer1");  // greyed: nothing happens
    // Gives a wrongly accepted click time to close the sheet; a check made at once could pass
    // before the closing had begun.
    QTest::qWait(100);
    QVERIFY(sheetOpened("speedLimitServerSheet"));
    click("speedLimitServer2");
    QTRY_VERIFY(!popup("speedLimitServerSheet"));
    QTRY_VERIFY(pageShown("SpeedLimitQbView"));
    QCOMPARE(shown("limitDlField")->property("text").toString(), QStringLiteral("2"));
    // Never reported: empty, not 1.
    QCOMPARE(shown("limitUpField")->property("text").toString(), QString());
    back();
    QVERIFY(shown("ProfileView"));
    ctl().nasList.clear();
    ctl().notifyListeners();
  }

  void languageSheetStaysOpen() {
    click("tileLanguage");
    QTRY_VERIFY(sheetOpened("languageSheet"));
    QVERIFY(!shown("language1")->isEnabled());  // English is the chosen one
    click("language0");
    QCOMPARE(ctl().globalConfig.userLang, std::optional(UserLang::zh));
    QVERIFY(sheetOpened("languageSheet"));
    QTRY_VERIFY(!shown("language0")->isEnabled());
    // Puts English back, since later slots compare English texts such as "Edit Server Alias".
    click("language1");
    QCOMPARE(ctl().globalConfig.userLang, std::optional(UserLang::en));
    QTest::mouseClick(window_, Qt::LeftButton, {}, QPoint(window_->width() / 2, 10));
    QTRY_VERIFY(!popup("languageSheet"));
  }

  void hidingTheFeedPageKeepsTheHubSelected() {
    auto* home = shown("indexView")->property("model").value<IndexViewModel*>();
    click("tileDisplayOptions");
    QTRY_VERIFY(pageShown("DisplayOptionView"));
    QCOMPARE(tileValue("displayOption0"), QStringLiteral("ALLOW"));
    click("displayOption0");
    QTRY_VERIFY(sheetOpened("allowOptionSheet"));
    click("disallowButton");
    QTRY_VERIFY(!popup("allowOptionSheet"));
    QVERIFY(!ctl().globalConfig.show.showRss);
    QTRY_COMPARE(tileValue("displayOption0"), QStringLiteral("DISALLOW"));
    back();
    QCOMPARE(home->currentPage(), QStringLiteral("more"));
    // The feed entry is gone, so three entries became two, and the current page is still "more"
    // although its place in the list has moved.
    QCOMPARE(home->navigationItems().size(), 2);

    click("tileDisplayOptions");
    QTRY_VERIFY(pageShown("DisplayOptionView"));
    click("displayOption0");
    QTRY_VERIFY(sheetOpened("allowOptionSheet"));
    click("allowButton");
    QTRY_VERIFY(!popup("allowOptionSheet"));
    back();
    QCOMPARE(home->navigationItems().size(), 3);
    QCOMPARE(home->currentPage(), QStringLiteral("more"));
  }

  void ratioRefusalShowsTheSnackBarOverThePage() {
    click("tileRefreshInterval");
    QTRY_VERIFY(pageShown("RefreshIntervalView"));
    // At 1000 another 100 is refused: the value stays and the snack bar appears. Taking 100 off is
    // accepted and gives 900.
    click("ratioPlus100");
    QTRY_VERIFY(shown("snackBar"));
    // The snack bar lies over the page: in the window's overlay, above all of its content.
    const auto inOverlay = [](QQuickItem* i) {
      for (; i; i = i->parentItem()) {
        if (i->inherits("QQuickOverlay")) return true;
      }
      return false;
    };
    QVERIFY(inOverlay(shown("snackBar")));
    QVERIFY(!inOverlay(qobject_cast<QQuickItem*>(navigator())));
    QCOMPARE(ctl().globalConfig.refresh.fileThresholdRatio, qint64(1000));
    click("ratioMinus100");
    QCOMPARE(ctl().globalConfig.refresh.fileThresholdRatio, qint64(900));
    QCOMPARE(shown("ratioValueNumber")->property("text").toString(), QStringLiteral("900"));
    back();
  }

  void aliasEditorAndClipboard() {
    click("tileServerAlias");
    QTRY_VERIFY(pageShown("TrackersAliasView"));
    click("addAlias");
    QTRY_VERIFY(sheetOpened("trackerAliasEditCard"));
    QQuickItem* ok = shown("aliasEditOk");
    QVERIFY(!ok->isEnabled());
    // One blank counts as a filled alias, but the host is still empty, so OK stays off. With both
    // filled it turns on, and the blank is stored untrimmed, as the list compared below shows.
    shown("aliasField")->setProperty("text", " ");
    QVERIFY(!ok->isEnabled());
    shown("hostField")->setProperty("text", "tracker.example.org");
    QVERIFY(ok->isEnabled());
    click("aliasEditOk");
    QTRY_VERIFY(!popup("trackerAliasEditCard"));
    QCOMPARE(ctl().trackerAliases, (QList<TrackerAlias>{{"tracker.example.org", " "}}));
    QTRY_VERIFY(shown("aliasRow0"));
    QCOMPARE(pageTitle("TrackersAliasView"), QStringLiteral("Server Alias (1)"));

    // Editing fills the fields and replaces the entry.
    click("aliasRow0");
    QTRY_VERIFY(sheetOpened("trackerAliasEditCard"));
    QCOMPARE(shown("aliasEditTitle")->property("text").toString(),
             QStringLiteral("Edit Server Alias"));
    QCOMPARE(shown("hostField")->property("text").toString(),
             QStringLiteral("tracker.example.org"));
    shown("aliasField")->setProperty("text", "Example");
    click("aliasEditOk");
    QTRY_VERIFY(!popup("trackerAliasEditCard"));
    QCOMPARE(ctl().trackerAliases, (QList<TrackerAlias>{{"tracker.example.org", "Example"}}));

    click("aliasExport");
    QTRY_VERIFY(sheetOpened("confirmCard"));
    click("confirmButton");
    // The text is compared character for character: compact JSON, with tracker before alias.
    QTRY_COMPARE(
        services_.clipboard.content,
        std::optional<QString>(R"([{"tracker":"tracker.example.org","alias":"Example"}])"));
    back();
    QCOMPARE(tileValue("tileServerAlias"), QStringLiteral("1"));
    ctl().trackerAliases.clear();
    ctl().notifyListeners();
  }

  void themeAndAboutPages() {
    click("tileThemeColor");
    QTRY_VERIFY(pageShown("ThemeColorView"));
    QCOMPARE(pageTitle("ThemeColorView"), QStringLiteral("DEFAULT"));
    QCOMPARE(shown("themeColorSubtitle5")->property("text").toString(), QStringLiteral("lǜ chén"));
    click("themeColor5");
    QCOMPARE(ctl().globalConfig.themeColor, qint64(5));
    QTRY_COMPARE(pageTitle("ThemeColorView"), QStringLiteral("绿沈"));
    ctl().setThemeColor(0);
    back();

    click("tileAbout");
    QTRY_VERIFY(pageShown("AboutView"));
    QTRY_VERIFY(shown("aboutVersion"));
    QVERIFY(shown("aboutVersion")->property("text").toString().contains(" ("));
    // Emptied here so that the counts below are exact: the privacy policy makes the first entry
    // and the discussion tile the second.
    services_.browser.opened.clear();
    click("aboutPrivacyPolicy");
    QCOMPARE(services_.browser.opened, QList<QUrl>{QUrl(IndexViewModel::privacyPolicyUrl())});
    back();

    click("tileDiscussion");
    QCOMPARE(services_.browser.opened.size(), 2);
    QCOMPARE(services_.browser.opened.last().scheme(), QStringLiteral("https"));
  }

  void systemClipboardRoundTrip() {
    SystemClipboard clipboard;
    clipboard.setText(QStringLiteral("[]"));
    QCOMPARE(clipboard.text(), std::optional<QString>(QStringLiteral("[]")));
  }

  void cleanupTestCase() { engine_.reset(); }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestProfileWindow test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_profile_window.moc"
