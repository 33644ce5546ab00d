// The program's window opens, titled "MORVIK", and reading the state creates it once.
#include "main_window_loader.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQuickWindow>
#include <QTest>

// One test loads the real QML window, checks that it is the single root, is titled and gets
// exposed, then that all this wrote no preferences; main builds the QApplication itself and hands
// the test to QTest.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestMainWindow : public QObject {
  Q_OBJECT
 private slots:
  void windowOpensWithTitle() {
    // Static, so the services outlive the engine, which is destroyed when the test returns.
    static WindowServices services;
    const auto engine = loadMainWindow(services);
    QCOMPARE(engine->rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("MORVIK"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(StateContainer::instance(), StateContainer::instance());
    QCOMPARE(services.prefs.writes, 0);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestMainWindow test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_main_window.moc"
