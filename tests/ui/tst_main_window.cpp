// The program's window opens, titled "MORVIK", and reading the state creates it once.
#include "index/state_container.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestMainWindow : public QObject {
  Q_OBJECT
 private slots:
  void windowOpensWithTitle() {
    static MemoryPreferences prefs;
    static MemoryCredentialStore creds;
    StateContainer::configure([] {
      TaskCtlServices s;
      s.preferences = &prefs;
      s.credentials = &creds;
      return s;
    });
    StateContainer::registerQmlSingleton();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Morvik/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("MORVIK"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(StateContainer::instance(), StateContainer::instance());
    QCOMPARE(prefs.writes, 0);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestMainWindow test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_main_window.moc"
