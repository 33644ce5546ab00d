// The movie match sheet clicked through: words make the query, a search fills the list, a tap
// stores the match for the task, a long press shows the details, and "Delete TMDB" removes it.
#include "data/taskctl.h"
#include "main_window_loader.h"
#include "platform/install_config.h"
#include "tmdb_fake_service.h"
#include "widget/tmdb_bridge.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>

// Drives the movie match sheet in the real main window with simulated mouse input, while a fake
// service answers the searches. The slots share one engine, window and provider, and Qt Test runs
// them in the order they are declared. That order matters: the first stores a match, the second
// deletes that same match, and the third provokes a failure. Results are checked on screen, in the
// provider's list and in the stored preferences.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestTmdbSheet : public QObject {
  Q_OBJECT

  WindowServices services_;
  TmdbFakeService service_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  // Not owned here: the window is a root object of the engine and dies with it.
  QQuickWindow* window_ = nullptr;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  // Walks the item tree depth first, parents before children, and skips everything below a hidden
  // item. Matches come in child order, which lets a test compare a row of words directly.
  QList<QQuickItem*> all(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    if (!root->isVisible()) return out;
    if (root->objectName() == name) out << root;
    for (QQuickItem* child : root->childItems()) out << all(child, name);
    return out;
  }
  QQuickItem* word(const QString& text) {
    for (QQuickItem* chip : all(window_->contentItem(), QStringLiteral("tmdbWord")))
      if (chip->property("text").toString() == text) return chip;
    return nullptr;
  }
  // A sheet that does not exist counts as not opened, so this can be polled before it has been
  // created.
  bool opened(const QString& name) {
    QObject* sheet = window_->findChild<QObject*>(name);
    return sheet && sheet->property("opened").toBool();
  }
  void openSheet() {
    // Asks the engine for its own singleton instance, so that openFor acts on the object the QML
    // code is bound to.
    auto* tmdb = engine_->singletonInstance<TmdbBridge*>(qmlTypeId("Morvik", 1, 0, "Tmdb"));
    QVERIFY(tmdb);
    tmdb->openFor(QStringLiteral("Some.Movie.2020.1080p"));
    QTRY_VERIFY(opened(QStringLiteral("tmdbCardView")));
  }

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    service_.install(ctl());
  }

  void wordsSearchAndChoose() {
    openSheet();
    QStringList words;
    for (QQuickItem* chip : all(window_->contentItem(), QStringLiteral("tmdbWord")))
      words << chip->property("text").toString();
    // The task name is split at its dots, giving four words.
    QCOMPARE(words, (QStringList{"Some", "Movie", "2020", "1080p"}));
    // Tapped against their order in the name, to show that the query keeps the order of the taps.
    // Each tap adds a space and the word, hence the leading space in " Movie Some".
    clickItem(window_, word("Movie"));
    clickItem(window_, word("Some"));
    QCOMPARE(shown(QStringLiteral("tmdbQuery"))->property("text").toString(),
             QStringLiteral(" Movie Some"));

    clickItem(window_, shown(QStringLiteral("tmdbSearch")));
    QTRY_COMPARE(all(window_->contentItem(), QStringLiteral("tmdbResult")).size(), 3);
    const ScriptedRequest& request = service_.server.requests.first();
    // The leading space is sent too, as %20, and the closing & makes sure nothing follows the two
    // words.
    QVERIFY(request.query.contains("query=%20Movie%20Some&"));

    // A long press, or a right click, shows the details over the sheet; its bar returns to the
    // sheet.
    for (const bool rightClick : {false, true}) {
      // Looked up anew on each pass rather than kept while the details open and close.
      QQuickItem* first = all(window_->contentItem(), QStringLiteral("tmdbResult")).first();
      const QPoint at =
          first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
      if (rightClick) {
        QTest::mouseClick(window_, Qt::RightButton, {}, at);
      } else {
        QTest::mousePress(window_, Qt::LeftButton, {}, at);
        // Longer than Qt's default press-and-hold interval of 800 ms, so the release does not
        // count as a tap.
        QTest::qWait(1000);
        QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
      }
      QTRY_VERIFY(opened(QStringLiteral("tmdbDetailsView")));
      QCOMPARE(shown(QStringLiteral("tmdbDetailsTitle"))->property("text").toString(),
               QStringLiteral("Some Movie"));
      clickItem(window_, shown(QStringLiteral("tmdbDetailsCancel")));
      // The closed details view can still be found by name and is merely invisible, whereas the
      // card view below is gone once closed.
      QTRY_VERIFY(!window_->findChild<QObject*>(QStringLiteral("tmdbDetailsView"))
                       ->property("visible")
                       .toBool());
      QVERIFY(opened(QStringLiteral("tmdbCardView")));
    }

    int notified = 0;
    // Connected before the tap so that the notification it causes is counted.
    connect(&ctl(), &TaskCtlProvider::changed, this, [&] { ++notified; });
    clickItem(window_, all(window_->contentItem(), QStringLiteral("tmdbResult")).first());
    QTRY_VERIFY(!window_->findChild<QObject*>(QStringLiteral("tmdbCardView")));
    QCOMPARE(ctl().tmdbList.size(), 1);
    QCOMPARE(ctl().tmdbList[0].name, QStringLiteral("Some.Movie.2020.1080p"));
    QCOMPARE(ctl().tmdbList[0].title, QStringLiteral("Some Movie"));
    // The match must also reach the preferences. A missing entry becomes an empty string, which
    // fails the check instead of reading an empty optional.
    QVERIFY(services_.prefs.string(PrefKey::tmdbs).value_or("").contains("\"id\":603"));
    QVERIFY(notified >= 1);  // the shown list was rebuilt
  }

  // Relies on the match stored by the slot before; the sheet is opened for the same task name.
  void deleteRemovesTheMatch() {
    openSheet();
    clickItem(window_, shown(QStringLiteral("tmdbRemove")));
    QTRY_VERIFY(!window_->findChild<QObject*>(QStringLiteral("tmdbCardView")));
    QVERIFY(ctl().tmdbList.isEmpty());
    // Removing the last match leaves an empty JSON array under the key rather than no entry.
    QCOMPARE(services_.prefs.string(PrefKey::tmdbs), std::optional<QString>("[]"));
  }

  // Without a key the message says where one goes.
  void failureShowsItsMessageAlone() {
    ctl().tmdbApiKey.clear();
    openSheet();
    clickItem(window_, shown(QStringLiteral("tmdbSearch")));
    QTRY_VERIFY(shown(QStringLiteral("tmdbFailure")));
    const QString failure = shown(QStringLiteral("tmdbFailure"))->property("text").toString();
    QVERIFY(failure.startsWith("TMDB ERROR:"));
    // The message has to name every path searched for the configuration, not just one.
    for (const QString& place : InstallConfig::searchPaths())
      QVERIFY2(failure.contains(place), qPrintable(failure));
    QVERIFY(failure.contains(QStringLiteral("\"tmdbApiKey\"")));
    QVERIFY(!shown(QStringLiteral("tmdbResults")));
    // The sheet is known here only as a QObject, so its close method is invoked by name through
    // the meta-object.
    window_->findChild<QObject*>(QStringLiteral("tmdbCardView"))
        ->metaObject()
        ->invokeMethod(window_->findChild<QObject*>(QStringLiteral("tmdbCardView")), "close");
    service_.install(ctl());
  }

  // Destroys the window and its QML objects while the application object and the services are
  // still alive.
  void cleanupTestCase() { engine_.reset(); }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestTmdbSheet test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_tmdb_sheet.moc"
