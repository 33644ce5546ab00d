/*
 * Turns wheel angles into distances, with speed growing over a spin remembered between calls.
 */
#include "wheel_notches.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

void WheelNotches::setLineHeight(qreal height) {
  if (lineHeight_ == height) return;
  lineHeight_ = height;
  emit lineHeightChanged();
}

qreal WheelNotches::distance(int angleDelta, double msecs) {
  if (angleDelta == 0) return 0;
  const int direction = angleDelta > 0 ? 1 : -1;
  const double notches = std::abs(angleDelta) / 120.0;
  const bool spinning = direction == direction_ && msecs - lastMs_ < spinGapMs;
  // The first notch counts 0. With 3 lines of height 40 it scrolls 120, the second 120 * 1.25 =
  // 150, and from the thirteenth on 480.
  spin_ = spinning ? spin_ + notches : 0;
  direction_ = direction;
  lastMs_ = msecs;
  const double speed = 1 + 3 * std::min(spin_, fullSpeedNotches) / fullSpeedNotches;
  const int lines = std::max(1, QGuiApplication::styleHints()->wheelScrollLines());
  return direction * notches * lines * lineHeight_ * speed;
}
