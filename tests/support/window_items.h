#pragma once
// Finding, clicking and wheeling over the items of a loaded window by their object names.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

/// The visible item called `name`, when there is one.
inline QQuickItem* findVisibleItem(QQuickItem* root, const QString& name) {
  if (!root->isVisible()) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = findVisibleItem(child, name)) return found;
  }
  return nullptr;
}

inline void clickItem(QQuickWindow* window, QQuickItem* target) {
  const QPointF center = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
}

inline void rightClickItem(QQuickWindow* window, QQuickItem* target) {
  const QPointF center = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
  QTest::mouseClick(window, Qt::RightButton, {}, center.toPoint());
}

/// Turns the mouse wheel at `at` in the window by `notches` (positive: towards the top), one
/// notch every `gapMs`.
inline void turnWheelAt(QQuickWindow* window, QPointF at, int notches, int gapMs = 30) {
  for (int i = 0; i < qAbs(notches); ++i) {
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // On the clock of the test's mouse events: a Flickable takes no turn that seems to come
    // before the pointer's last move (a real wheel and mouse share one clock).
    QTest::lastMouseTimestamp += qMax(1, gapMs);
    event.setTimestamp(ulong(QTest::lastMouseTimestamp));
    QCoreApplication::sendEvent(window, &event);
    QTest::qWait(gapMs);
  }
}

/// Turns the mouse wheel over the middle of `over`.
inline void turnWheel(QQuickWindow* window, QQuickItem* over, int notches, int gapMs = 30) {
  turnWheelAt(window, over->mapToScene(QPointF(over->width() / 2, over->height() / 2)), notches,
              gapMs);
}
