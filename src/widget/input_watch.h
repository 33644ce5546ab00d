#pragma once
// Tells whether the user changed a field under an item: typed into a text field or area (or had
// its text set by a button beside it, a menu pick), flipped a switch or a check box, chose in a
// drop-down, stepped a spin box or moved a slider. Fields that appear later (rows of a list, a
// section shown once a server is chosen) are watched from when they appear. Texts and values
// given before the watch starts (or is reset) are no change.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>

class InputWatch : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* root READ root WRITE setRoot NOTIFY rootChanged)
  /// A field under the root was changed since it was given, or since the last reset.
  Q_PROPERTY(bool edited READ edited NOTIFY editedChanged)

 public:
  explicit InputWatch(QObject* parent = nullptr) : QObject(parent) {}

  QQuickItem* root() const { return root_; }
  void setRoot(QQuickItem* root);
  bool edited() const { return edited_; }

  /// Forgets the changes so far.
  Q_INVOKABLE void reset();

 signals:
  void rootChanged();
  void editedChanged();

 private:
  void watch(QQuickItem* item);
  void watchChildren(QQuickItem* item);

 private slots:
  void onEdited();
  void onTextChanged();

 private:
  QPointer<QQuickItem> root_;
  QSet<QObject*> watched_;
  QList<QMetaObject::Connection> connections_;
  bool edited_ = false;
};
