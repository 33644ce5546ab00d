#pragma once
// How far the mouse wheel scrolls a long list, as desktop programs scroll: a notch by the
// desktop's wheel lines (three by default) of `lineHeight`, whatever the length of the list.
// Notches that follow each other fast scroll further each, up to four times as far, so that a
// fast spin crosses a long list; a pause, or a turn the other way, starts again from one notch.

#include <QtQml/qqmlregistration.h>
#include <QObject>

class WheelNotches : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)

 public:
  /// Notches closer together than this are one spin.
  static constexpr double spinGapMs = 120;
  /// After so many notches of one spin, a notch scrolls four times as far.
  static constexpr double fullSpeedNotches = 12;

  explicit WheelNotches(QObject* parent = nullptr) : QObject(parent) {}

  qreal lineHeight() const { return lineHeight_; }
  void setLineHeight(qreal height);

  /// The distance that a turn of `angleDelta` (120 a notch, positive towards the top) at `msecs`
  /// scrolls, positive towards the top.
  Q_INVOKABLE qreal distance(int angleDelta, double msecs);

 signals:
  void lineHeightChanged();

 private:
  qreal lineHeight_ = 40;
  double lastMs_ = 0;
  double spin_ = 0;  // notches of the spin so far
  int direction_ = 0;
};
