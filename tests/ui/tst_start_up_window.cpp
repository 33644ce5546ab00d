// The window right after start-up when no worker starts (no credential store on the bus): the
// screens show the loaded servers and settings as soon as loading ends, without waiting for a
// later change to refresh them.
#include "data/taskctl.h"
#include "main_window_loader.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {
QString storedServer(const QString& uuid, NasType type, const QString& title) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = title;
  nas.type = type;
  nas.url = QStringLiteral("http://127.0.0.1:1");
  return jsonio::dump(nasStoredForm(nas));
}
}  // namespace

class TestStartUpWindow : public QObject {
  Q_OBJECT

  WindowServices services_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  QQuickItem* overlayRoot() {
    QQuickItem* content = window_->contentItem();
    return content->parentItem() ? content->parentItem() : content;
  }
  QQuickItem* shown(const QString& name) { return findVisibleItem(overlayRoot(), name); }
  QString textOf(QQuickItem* root, const QString& name) {
    QQuickItem* item = root ? findVisibleItem(root, name) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<none>");
  }

 private slots:
  void initTestCase() {
    services_.prefs.values.insert(
        QStringLiteral("nasList"),
        QStringList{
            storedServer(QStringLiteral("s-tr"), NasType::tr, QStringLiteral("Attic")),
            storedServer(QStringLiteral("s-qb"), NasType::qb, QStringLiteral("Basement")),
            storedServer(QStringLiteral("s-a2"), NasType::aria2, QStringLiteral("Cellar"))});
    GlobalConfig config;
    config.refresh.duration = 1;
    config.userLang = UserLang::en;
    services_.prefs.values.insert(QStringLiteral("globalConf"), config.toRawJson());
    // As without a session bus: the store cannot be reached for reading or writing.
    services_.creds.failAll(CredentialStore::Failure::unreachable,
                            QStringLiteral("no session bus"));

    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->resize(900, 1200);
  }

  // Loading ends with no worker and so no message from one: still every screen shows its
  // result at once.
  void theScreensShowTheLoadedStateWhenLoadingEnds() {
    QTRY_COMPARE(ctl().secretsUnread.size(), 3);
    QVERIFY(ctl().workers.isEmpty());
    QTest::qWait(50);

    // The task page no longer asks for a first server.
    QVERIFY(!shown("nasConfIsEmptyView"));
    // The drawer lists the three servers, each saying why it does not log in.
    clickItem(window_, shown("drawerButton"));
    QTRY_VERIFY(window_->findChild<QObject*>("taskListDrawer")->property("opened").toBool());
    for (const QString uuid : {"s-tr", "s-qb", "s-a2"}) {
      QQuickItem* tile = shown("nasTile_" + uuid);
      QVERIFY2(tile, qPrintable(uuid));
      QCOMPARE(textOf(tile, "nasStatusText"), ctl().secretsUnread.value(uuid));
    }
    QMetaObject::invokeMethod(window_->findChild<QObject*>("taskListDrawer"), "close");
    QTRY_VERIFY(!window_->findChild<QObject*>("taskListDrawer")->property("visible").toBool());

    // The settings hub shows the stored refresh interval.
    clickItem(window_, shown("nav_more"));
    QTRY_VERIFY(shown("ProfileView"));
    QCOMPARE(textOf(shown("ProfileView"), "tileRefreshIntervalValue"), QStringLiteral("1"));
  }

  void cleanupTestCase() { engine_.reset(); }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestStartUpWindow test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_start_up_window.moc"
