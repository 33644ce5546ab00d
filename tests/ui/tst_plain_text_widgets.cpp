// The plain-text widgets show a name that holds markup as it is, where the style's own tool
// tip renders it and fetches its image. The style's menu entry, list row and button are worse:
// their icon label crashes on an image in its text (Qt 6.4), so they have no row here.
#include "index/network_image_factory.h"
#include "outside_text_check.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestPlainTextWidgets : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void shownAsText_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("readsMarkup");
    // Each is put into an open window; NAME is the marked text.
    const QString menu = QStringLiteral("Menu { Component.onCompleted: open(); %1 }");
    QTest::newRow("style's tool tip") << "ToolTip { visible: true; text: NAME }" << true;
    QTest::newRow("tool tip") << "PlainToolTip { visible: true; text: NAME }" << false;
    QTest::newRow("menu entry") << menu.arg("PlainMenuItem { text: NAME }") << false;
    QTest::newRow("checkable menu entry")
        << menu.arg("PlainMenuItem { checkable: true; checked: true; text: NAME }") << false;
    QTest::newRow("list row") << "PlainItemDelegate { text: NAME }" << false;
  }

  void shownAsText() {
    QFETCH(QString, shown);
    QFETCH(bool, readsMarkup);
    MarkupTrap trap;
    const QString name = trap.mark(QStringLiteral("ubuntu.iso"));
    QQmlEngine engine;
    setUpEngine(engine);
    QQmlComponent component(&engine);
    component.setData(
        QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Morvik\n"
                       "Window { id: root; visible: true; width: 400; height: 300\n"
                       "  property string name\n"
                       "  Item { y: 150; width: 200; height: 40; %1 } }")
            .arg(QString(shown).replace(QStringLiteral("NAME"), QStringLiteral("root.name")))
            .toUtf8(),
        QUrl());
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{"name", name}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(300);
    const QStringList reading = itemsReadingMarkup(window->contentItem(), trap.pieces());
    QCOMPARE(reading.size(), readsMarkup ? 1 : 0);
    if (readsMarkup) {
      QTRY_VERIFY(!trap.requests().isEmpty());
      for (const QString& request : trap.requests())
        QCOMPARE(request, QStringLiteral("the image in \"ubuntu.iso\""));
    } else {
      QTest::qWait(300);
      QCOMPARE(trap.requests(), QStringList{});
    }
  }
};

QTEST_MAIN(TestPlainTextWidgets)
#include "tst_plain_text_widgets.moc"
