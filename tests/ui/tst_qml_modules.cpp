// Every QML file of the program compiles with the modules the machine has, in the style the
// program runs in: a module that is not installed fails here, not in the hands of a user who
// opens the screen that needs it.
#include "index/network_image_factory.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestQmlModules : public QObject {
  Q_OBJECT

 private slots:
  void everyFileOfTheProgramCompiles() {
    QQmlEngine engine;
    setUpEngine(engine);
    QStringList files;
    for (QDirIterator it(QStringLiteral(":/Morvik"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      files << it.next();
    files.sort();
    // The module's own list of views: a glob that found nothing would pass for nothing.
    QVERIFY(files.contains(QStringLiteral(":/Morvik/Morvik.qml")));
    QVERIFY(files.contains(QStringLiteral(":/Morvik/TaskAddView.qml")));
    QStringList failed;
    for (const QString& file : std::as_const(files)) {
      QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file));
      if (!component.isReady()) failed << component.errorString();
    }
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join('\n')));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  TestQmlModules test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_qml_modules.moc"
