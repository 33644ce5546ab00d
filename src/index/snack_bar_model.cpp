#include "index/snack_bar_model.h"

#include "data/taskctl.h"
#include "index/state_container.h"

#include <QCursor>
#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <limits>

SnackBarModel::SnackBarModel(TaskCtlProvider* ctl, QObject* parent) : QObject(parent), ctl_(ctl) {
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &SnackBarModel::timeIsUp);
  if (ctl) ctl->snackPresenter = this;
}

SnackBarModel::~SnackBarModel() {
  if (ctl_ && ctl_->snackPresenter == this) ctl_->snackPresenter = nullptr;
}

SnackBarModel* SnackBarModel::create(QQmlEngine*, QJSEngine*) {
  // Owned by the engine: the state object outlives the window and must not keep a dangling
  // presenter, which the destructor takes care of.
  return new SnackBarModel(StateContainer::instance());
}

namespace {
constexpr int afterHoldMs = 1000;
/// How often a message whose time is over looks again whether the pointer is still on it.
constexpr int pointerCheckMs = 250;
}  // namespace

void SnackBarModel::showSnackBar(const QString& message, const SnackOptions& options) {
  message_ = message;
  options_ = options;
  shown_ = true;
  const int durationMs =
      std::clamp(options.duration, 0, std::numeric_limits<int>::max() / 1000) * 1000;
  if (held_) {
    hideTimer_.stop();
    heldLeftMs_ = durationMs;
  } else {
    hideTimer_.start(durationMs);
  }
  emit changed();
}

SnackBarModel::Tone SnackBarModel::tone() const {
  if (options_.red) return Tone::Red;
  if (options_.green) return Tone::Green;
  return Tone::Plain;
}

void SnackBarModel::close() {
  hideTimer_.stop();
  if (!shown_) return;
  shown_ = false;
  emit changed();
}

void SnackBarModel::hold(bool held) {
  if (held == held_) return;
  held_ = held;
  if (held) {
    heldLeftMs_ = hideTimer_.isActive() ? hideTimer_.remainingTime() : 0;
    hideTimer_.stop();
  } else if (shown_) {
    hideTimer_.start(std::max(heldLeftMs_, afterHoldMs));
  }
}

void SnackBarModel::setBar(QQuickItem* bar) {
  bar_ = bar;
}

void SnackBarModel::timeIsUp() {
  if (shown_ && pointerOnBar()) {
    hideTimer_.start(pointerCheckMs);
    return;
  }
  close();
}

bool SnackBarModel::pointerOnBar() const {
  if (!bar_ || !bar_->isVisible() || !bar_->window()) return false;
  // Where the pointer is now, not where the last move that was handled put it.
  const QPointF at = bar_->mapFromGlobal(QCursor::pos(bar_->window()->screen()));
  return bar_->contains(at);
}

void SnackBarModel::tapMessage() {
  if (shown_ && opensDetail()) emit detailRequested(options_.detail);
}
