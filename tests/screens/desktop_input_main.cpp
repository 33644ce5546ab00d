// The desktop's habits, held on every scene of the screen harness, so that a sheet, page or tile
// that has a scene is walked without a test of its own:
// - once the user typed into a field, a click outside keeps the sheet and the text;
// - Escape closes the top sheet or page (or leaves edit mode), also after a click inside it;
// - a right click runs a tile's long press and nothing else: no control takes it for a tap, and
//   every long press answers a right click and a held press alike.
#include "scene.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QEventPoint>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {

/// Whether `o` is of the QML type `type` (a file of the module) or of one built on it.
bool isA(const QObject* o, const char* type) {
  const QByteArray prefix = QByteArray(type) + "_QML";
  for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
    if (QByteArray(m->className()).startsWith(prefix)) return true;
  }
  return false;
}

QString nameOf(const QObject* o) {
  if (!o->objectName().isEmpty()) return o->objectName();
  QString type = QString::fromLatin1(o->metaObject()->className());
  return type.left(type.indexOf(QStringLiteral("_QML")));
}

QPoint centreOf(const QQuickItem* item) {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// Whether a click at the centre of `item` can reach it: no item that clips its children cuts
/// the centre off (a row scrolled under a list's edge).
bool reachable(const QQuickItem* item) {
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  for (const QQuickItem* i = item->parentItem(); i; i = i->parentItem()) {
    if (i->clip() && !i->contains(i->mapFromScene(centre))) return false;
  }
  return true;
}

/// The shown items under `root`, in the order of the tree.
QList<QQuickItem*> shownItems(QQuickItem* root) {
  QList<QQuickItem*> out;
  const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (!item->isVisible() || item->opacity() == 0) return;
    out.append(item);
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  if (root) walk(root);
  return out;
}

bool editable(const QQuickItem* item) {
  return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
         item->isEnabled() && !item->property("readOnly").toBool() && item->width() > 0;
}

/// Waits up to `ms` for `done`.
bool waitFor(const std::function<bool()>& done, int ms = 2000) {
  for (int waited = 0; !done(); waited += 20) {
    if (waited >= ms) return false;
    QTest::qWait(20);
  }
  return true;
}

/// Every tap a control reports: a button's click, a left click of a mouse area, a left tap of a
/// tap handler.
class TapRecorder : public QObject {
  Q_OBJECT

 public:
  QStringList taps;

  void watch(QQuickItem* root) {
    const int area = metaObject()->indexOfSlot("areaClicked(QObject*)");
    for (QQuickItem* item : shownItems(root)) {
      const QMetaObject* meta = item->metaObject();
      if (item->inherits("QQuickAbstractButton")) {
        connect(item, SIGNAL(clicked()), this, SLOT(buttonClicked()));
      } else if (item->inherits("QQuickMouseArea")) {
        // Its event's type is private: the slot reads it as the QObject it is.
        QMetaObject::connect(item, meta->indexOfSignal("clicked(QQuickMouseEvent*)"), this, area);
      }
      for (QObject* child : item->children()) {
        if (child->inherits("QQuickTapHandler"))
          connect(child, SIGNAL(tapped(QEventPoint, Qt::MouseButton)), this,
                  SLOT(handlerTapped(QEventPoint, Qt::MouseButton)));
      }
    }
  }

 private slots:
  void buttonClicked() { taps << nameOf(sender()); }
  void areaClicked(QObject* event) {
    if (event->property("button").toInt() == Qt::LeftButton) taps << nameOf(sender());
  }
  void handlerTapped(QEventPoint, Qt::MouseButton button) {
    if (button == Qt::LeftButton) taps << nameOf(sender()->parent());
  }
};

}  // namespace

class TestDesktopInput : public QObject {
  Q_OBJECT

  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
  ScreenContext context_;

  void show(const Scene& scene) {
    scene.show(context_);
    waitForPopupsOpened(window_);
    QTest::qWait(150);
  }
  void hide(const Scene& scene) {
    if (scene.hide) scene.hide(context_);
    waitFor([this] { return !popupMoving(); }, 5000);
    QTest::qWait(150);
  }

  QList<QObject*> shownPopups() const {
    QList<QObject*> out;
    for (QObject* o : window_->findChildren<QObject*>()) {
      if (o->inherits("QQuickPopup") && o->property("visible").toBool()) out.append(o);
    }
    return out;
  }
  bool popupMoving() const {
    const QList<QObject*> all = shownPopups();
    return std::any_of(all.begin(), all.end(),
                       [](QObject* o) { return !o->property("opened").toBool(); });
  }
  static QQuickItem* itemOf(QObject* popup) {
    auto* content = popup->property("contentItem").value<QQuickItem*>();
    return content ? content->parentItem() : nullptr;
  }
  /// The popup drawn over all others that a key or a click may close: notices and questions
  /// that close by nothing but their own buttons (the snack bar, the legal notice) are left out.
  QObject* topPopup() const {
    QObject* top = nullptr;
    for (QObject* popup : shownPopups()) {
      QQuickItem* item = itemOf(popup);
      if (!item || popup->property("closePolicy").toInt() == 0) continue;
      if (!top || drawnAbove(item, itemOf(top))) top = popup;
    }
    return top;
  }
  static bool drawnAbove(QQuickItem* a, QQuickItem* b) {
    if (a->z() != b->z()) return a->z() > b->z();
    const QList<QQuickItem*> order = a->parentItem()->childItems();
    return order.indexOf(a) > order.indexOf(b);
  }
  /// Lists what was walked, and fails the test when nothing was or with every failure listed.
  static void report(const char* what, const QStringList& walked, const QStringList& failures) {
    qInfo().noquote() << what << walked.join(QStringLiteral(", "));
    for (const QString& failure : failures) qWarning().noquote() << failure;
    QVERIFY2(!walked.isEmpty(), "nothing to walk");
    QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + " failures above"));
  }
  QObject* navigator() const { return context_.find(QStringLiteral("profileNavigator")); }
  int pages() const {
    QObject* pages = navigator();
    return pages ? pages->property("depth").toInt() : 0;
  }

  /// What Escape is to close in the window as it stands, and the items that belong to it.
  struct Top {
    QString name;
    QQuickItem* root = nullptr;
    std::function<bool()> closed;
  };
  Top top() {
    if (QObject* popup = topPopup()) {
      QPointer<QObject> p = popup;
      return {nameOf(popup), itemOf(popup), [p] { return !p || !p->property("visible").toBool(); }};
    }
    if (const int depth = pages(); depth > 0) {
      auto* page = navigator()->property("currentPage").value<QQuickItem*>();
      return {nameOf(page), page, [this, depth] { return pages() < depth; }};
    }
    if (context_.ctl->editMode) {
      return {QStringLiteral("edit mode"),
              qobject_cast<QQuickItem*>(context_.find(QStringLiteral("TaskListView"))),
              [this] { return !context_.ctl->editMode; }};
    }
    return {};
  }

  QQuickItem* firstField(QQuickItem* root) const {
    const QRect window(QPoint(0, 0), window_->size());
    for (QQuickItem* item : shownItems(root)) {
      if (editable(item) && window.contains(centreOf(item))) return item;
    }
    return nullptr;
  }
  /// A text under `root` that no control, mouse area or tap handler takes a click on.
  QQuickItem* plainText(QQuickItem* root) const {
    const QRect window(QPoint(0, 0), window_->size());
    const auto takesClicks = [](const QQuickItem* item) {
      if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickMouseArea") ||
          item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return true;
      const QObjectList children = item->children();
      return std::any_of(children.begin(), children.end(),
                         [](QObject* c) { return c->inherits("QQuickPointerHandler"); });
    };
    for (QQuickItem* item : shownItems(root)) {
      if (!item->inherits("QQuickText") || item->property("text").toString().isEmpty() ||
          !window.contains(centreOf(item)))
        continue;
      bool free = true;
      for (const QQuickItem* i = item; i && free && i != root; i = i->parentItem())
        free = !takesClicks(i);
      if (free) return item;
    }
    return nullptr;
  }

 private slots:
  void initTestCase() {
    static WindowServices services;
    context_ = showSceneWindow(services, engine_);
    window_ = context_.window;
    QVERIFY(window_);
  }

  // Typed text is not thrown away by a click beside the sheet (Cancel and Escape still close it).
  void aClickOutsideKeepsWhatWasTyped() {
    QStringList failures, walked;
    for (const Scene& scene : sceneRegistry()) {
      show(scene);
      QObject* popup = topPopup();
      const int policy = popup ? popup->property("closePolicy").toInt() : 0;
      QQuickItem* field =
          popup && (policy & 0x1 /* a press outside */) ? firstField(itemOf(popup)) : nullptr;
      if (field) {
        const QString where = scene.name + ": " + nameOf(popup);
        walked << where;
        clickItem(window_, field);
        for (const char c : {'t', 'y', 'p', 'e', 'd'}) QTest::keyClick(window_, c);
        const QString text = field->property("text").toString();
        if (!text.contains(QStringLiteral("typed")))
          failures << where + ": the field took no typing";
        const QRectF sheet = itemOf(popup)->mapRectToScene(
            QRectF(0, 0, itemOf(popup)->width(), itemOf(popup)->height()));
        const QPoint outside(window_->width() / 2, 4);
        if (sheet.contains(outside)) failures << where + ": covers the window, no outside";
        const QPointer<QObject> still = popup;
        const QPointer<QQuickItem> typedInto = field;
        QTest::mouseClick(window_, Qt::LeftButton, {}, outside);
        QTest::qWait(300);
        if (!still || !still->property("visible").toBool() || !typedInto)
          failures << where + ": closed by the click outside";
        else if (typedInto->property("text").toString() != text)
          failures << where + ": the typed text is gone";
      }
      hide(scene);
    }
    report("typed into:", walked, failures);
  }

  // Escape goes back one step: it closes the top sheet or page, or leaves edit mode, whether the
  // pointer was used in it before or not. Each sheet or page is tried once as it opens and once
  // after a click into its field (or, without one, on its text); a scene that shows one already
  // tried shows it in another state, which asks nothing else of the keys.
  void escapeClosesTheTopSheetOrPage() {
    QStringList failures, walked;
    QSet<QString> tried;
    // Escape on what the scene shows, after a click on `inside` when it is given.
    const auto escape = [&](const Scene& scene, const QString& name, QQuickItem* inside) {
      const Top target = top();
      const QString where =
          scene.name + ": " + name + (inside ? " after a click on " + nameOf(inside) : QString());
      walked << where;
      if (inside) {
        clickItem(window_, inside);
        QTest::qWait(100);
        if (target.closed()) {
          failures << where + ": closed by the click";
          return;
        }
      }
      // What lies below is open: a popup of the scene before still on its way out is not.
      QList<QPointer<QObject>> below;
      for (QObject* popup : shownPopups()) {
        if (itemOf(popup) != target.root && popup->property("opened").toBool()) below << popup;
      }
      QQuickItem* keys = window_->activeFocusItem();
      const QString keysWith = keys ? nameOf(keys) : QStringLiteral("nothing");
      QTest::keyClick(window_, Qt::Key_Escape);
      if (!waitFor(target.closed))
        failures << where + ": still open after Escape (the keys were with " + keysWith + ")";
      for (const QPointer<QObject>& popup : below) {
        if (!popup || !popup->property("visible").toBool())
          failures << where + ": Escape closed what lay below as well";
      }
    };
    for (const Scene& scene : sceneRegistry()) {
      show(scene);
      const Top target = top();
      if (!target.closed) {
        hide(scene);
        continue;
      }
      QQuickItem* inside = firstField(target.root);
      if (!inside) inside = plainText(target.root);
      const QString clickKey = target.name + (inside ? nameOf(inside) : QString());
      if (!tried.contains(target.name)) {
        tried.insert(target.name);
        escape(scene, target.name, nullptr);
      }
      hide(scene);
      if (!inside || tried.contains(clickKey)) continue;
      tried.insert(clickKey);
      show(scene);
      const Top again = top();
      if (again.name == target.name) {
        inside = firstField(again.root);
        if (!inside) inside = plainText(again.root);
        if (inside) escape(scene, again.name, inside);
      }
      hide(scene);
    }
    report("escaped:", walked, failures);
  }

  // A right click is the desktop's long press: on a tile with a long press it runs that, as a
  // held press does, and on no control it runs the tap.
  void aRightClickRunsTheLongPressAndNothingElse() {
    QStringList failures, walked;
    // The held press is the tile's own: it is tried once for each type of tile.
    QSet<QString> held;
    for (const Scene& scene : sceneRegistry()) {
      show(scene);
      QPointer<QObject> popup = topPopup();
      QQuickItem* layer = popup ? itemOf(popup) : window_->contentItem();
      const QList<QObject*> sceneOwn = shownPopups();
      TapRecorder recorder;
      recorder.watch(window_->contentItem());
      // One of each: the tiles of a list are alike.
      QSet<QString> tried;
      const QRect window(QPoint(0, 0), window_->size());
      QList<QPointer<QQuickItem>> items;
      for (QQuickItem* item : shownItems(layer)) items << item;
      for (const QPointer<QQuickItem>& item : std::as_const(items)) {
        // A click before may have taken it away.
        if (!item || !item->isVisible()) continue;
        const bool longPress = isA(item, "LongPress");
        if (!longPress && !item->inherits("QQuickAbstractButton") &&
            !item->inherits("QQuickMouseArea"))
          continue;
        if (!item->isEnabled() || !window.contains(centreOf(item)) || !reachable(item)) continue;
        const QString name = nameOf(longPress ? item->parentItem() : item.data());
        const QString kind = QString::fromLatin1(item->metaObject()->className()) + name;
        if (tried.contains(kind)) continue;
        tried.insert(kind);
        const QString where = scene.name + ": " + name;
        std::optional<QSignalSpy> activated;
        if (longPress) activated.emplace(item, SIGNAL(activated()));
        recorder.taps.clear();
        QTest::mouseClick(window_, Qt::RightButton, {}, centreOf(item));
        QTest::qWait(30);
        if (!recorder.taps.isEmpty())
          failures << where + ": a right click ran the tap of " + recorder.taps.join(", ");
        if (longPress && item) {
          walked << where;
          if (activated->size() != 1) failures << where + ": a right click ran no long press";
          // Whatever the long press opened goes, before the touch form is tried.
          for (QObject* p : shownPopups()) {
            if (!sceneOwn.contains(p)) QMetaObject::invokeMethod(p, "close");
          }
          waitFor([this] { return !popupMoving(); });
          const QString tile = QString::fromLatin1(item->parentItem()->metaObject()->className());
          if (!held.contains(tile)) {
            held.insert(tile);
            recorder.taps.clear();
            QTest::mousePress(window_, Qt::LeftButton, {}, centreOf(item));
            QTest::qWait(1100);
            QTest::mouseRelease(window_, Qt::LeftButton, {}, centreOf(item));
            QTest::qWait(30);
            if (activated->size() != 2) failures << where + ": a held press ran no long press";
            if (!recorder.taps.isEmpty())
              failures << where + ": a held press ran the tap of " + recorder.taps.join(", ");
          }
        }
        for (QObject* p : shownPopups()) {
          if (!sceneOwn.contains(p)) QMetaObject::invokeMethod(p, "close");
        }
        QMetaObject::invokeMethod(context_.find(QStringLiteral("snackBar")), "hide");
        waitFor([this] { return !popupMoving(); });
        if (popup && !popup->property("visible").toBool()) {
          failures << where + ": the right click closed " + nameOf(popup);
          break;
        }
      }
      hide(scene);
    }
    report("long presses:", walked, failures);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestDesktopInput test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktop_input_main.moc"
