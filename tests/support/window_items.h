#pragma once
// Finding and clicking the items of a loaded window by their object names.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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
