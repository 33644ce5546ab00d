// Every scene of the screen harness, with markup and an image from a loopback trap in each text
// from outside the program: no visible text item renders that markup (tool tips shown by
// hovering their items), and nothing connects to the trap. A new scene is checked as soon as it
// is registered. The one text allowed to be rich is the cleaned feed description, whose images
// are removed all the same.
#include "outside_text_check.h"
#include "scene.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QNetworkProxy>
#include <QQmlComponent>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {

// The cleaned feed description (func/html_clean) is the one rich text.
const QSet<QString> kRichTextAllowed{QStringLiteral("rssDetailBody")};

// The items a tool tip explains, under `item`: the holders of attached tool tips and the parents
// of tool tip popups declared in an item.
void collectToolTipOwners(QQuickItem* item, QList<QQuickItem*>& owners) {
  if (!item->isVisible()) return;
  for (QObject* o : item->children()) {
    QQuickItem* owner = nullptr;
    if (o->inherits("QQuickToolTipAttached"))
      owner = item;
    else if (o->inherits("QQuickToolTip"))
      owner = o->property("parent").value<QQuickItem*>();
    if (owner && owner->isVisible() && !owners.contains(owner)) owners.append(owner);
  }
  for (QQuickItem* child : item->childItems()) collectToolTipOwners(child, owners);
}

}  // namespace

class TestOutsideText : public QObject {
  Q_OBJECT

  MarkupTrap trap_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  ScreenContext context_;
  int seen_ = 0;  // the connections the scenes so far have been told of

  QStringList readingMarkup() const {
    return itemsReadingMarkup(window_->contentItem(), trap_.pieces(), kRichTextAllowed);
  }

  // Hovers each item that has a tool tip and looks at the window with its tip shown; what the
  // tip adds is told by the item it explains.
  QStringList readingMarkupInToolTips() {
    QStringList found;
    const QStringList before = readingMarkup();
    const QRect inside(QPoint(0, 0), window_->size());
    QList<QQuickItem*> owners;
    collectToolTipOwners(window_->contentItem(), owners);
    for (QQuickItem* owner : owners) {
      const QPoint center =
          owner->mapToScene(QPointF(owner->width() / 2, owner->height() / 2)).toPoint();
      if (!inside.contains(center)) continue;
      QTest::mouseMove(window_, center);
      QTest::qWait(60);
      for (const QString& item : readingMarkup()) {
        if (!before.contains(item))
          found.append(QStringLiteral("the tip of %1: %2").arg(whereIs(owner), item));
      }
    }
    QTest::mouseMove(window_, QPoint(window_->width() - 1, window_->height() - 1));
    return found;
  }

  static QString listed(const QString& title, const QStringList& lines) {
    if (lines.isEmpty()) return {};
    return title + QStringLiteral(":\n  ") + lines.join(QStringLiteral("\n  ")) + u'\n';
  }

 private slots:
  void initTestCase() {
    // Images come straight from the trap, whatever the environment's proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    setOutsideText([this](const QString& text) { return trap_.mark(text); });
    static WindowServices services;
    context_ = showSceneWindow(services, engine_);
    window_ = context_.window;
    QVERIFY(window_);
  }

  // The check sees what it is there to see: the style's own tool tip, hovered, renders a marked
  // name and fetches its image.
  void seesAMarkedNameRendered() {
    QQmlComponent component(engine_.get());
    component.setData(R"(
      import QtQuick
      import QtQuick.Controls
      Rectangle {
        property string name
        width: 80; height: 40
        HoverHandler { id: hover }
        ToolTip.visible: hover.hovered
        ToolTip.text: name
      })",
                      QUrl(QStringLiteral("qrc:/screens/check.qml")));
    const int before = trap_.connections();
    std::unique_ptr<QObject> probe(component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(window_->contentItem())},
         {QStringLiteral("name"), trap_.mark(QStringLiteral("ubuntu.iso"))}}));
    QVERIFY2(probe, qPrintable(component.errorString()));
    QCOMPARE(readingMarkup(), QStringList());
    QVERIFY(!readingMarkupInToolTips().isEmpty());
    QTRY_VERIFY(trap_.connections() > before);
    probe.reset();
    QTest::qWait(600);  // the tip fades out
    seen_ = trap_.connections();
  }

  void scene_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < sceneRegistry().size(); ++i)
      QTest::newRow(qPrintable(sceneRegistry()[i].name)) << i;
  }

  void scene() {
    QFETCH(int, index);
    const Scene& scene = sceneRegistry()[index];
    scene.show(context_);
    waitForPopupsOpened(window_);
    QTest::qWait(250);
    QStringList found = readingMarkup() + readingMarkupInToolTips();
    QTest::qWait(300);  // image requests on their way
    if (scene.hide) scene.hide(context_);
    QTest::qWait(300);
    found.removeDuplicates();
    const QString failures =
        listed(QStringLiteral("rendered as markup"), found) +
        listed(QStringLiteral("the trap was asked for"), trap_.requests().mid(seen_));
    seen_ = trap_.connections();
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
  }

  // A request that arrives late still fails the run.
  void cleanupTestCase() {
    QTest::qWait(300);
    const QString late =
        listed(QStringLiteral("the trap was asked for"), trap_.requests().mid(seen_));
    QVERIFY2(late.isEmpty(), qPrintable(late));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestOutsideText test;
  return QTest::qExec(&test, argc, argv);
}

#include "outside_text_main.moc"
