/*
 * A single-shot timer backs the armed state: the first press starts it, and its timeout disarms,
 * after 5000 ms by default. Presses while armed do not restart it.
 */
#include "widget/two_press_guard.h"

TwoPressGuard::TwoPressGuard(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setInterval(5000);
  connect(&timer_, &QTimer::timeout, this, [this] { setArmed(false); });
}

void TwoPressGuard::setArmedMs(int ms) {
  if (ms == timer_.interval()) return;
  timer_.setInterval(ms);
  emit armedMsChanged();
}

bool TwoPressGuard::press() {
  if (armed_) return true;
  setArmed(true);
  timer_.start();
  return false;
}

void TwoPressGuard::setArmed(bool armed) {
  if (armed == armed_) return;
  armed_ = armed;
  emit armedChanged();
}
