#pragma once
// A clock whose time moves only when a test says so; timed calls fire as it passes them.

#include "platform/clock.h"

#include <QList>
#include <QPointer>
#include <algorithm>

class ManualClock : public Clock {
 public:
  explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000))
      : now_(std::move(start)) {}

  QDateTime now() const override { return now_.addMSecs(elapsedMs_); }
  void singleShot(qint64 ms, QObject* context, std::function<void()> f) override {
    timers_.append({elapsedMs_ + std::max<qint64>(0, ms), order_++, context, std::move(f)});
  }

  /// Moves time on by `ms`, firing every call that falls due, in time order.
  void advance(qint64 ms) {
    const qint64 until = elapsedMs_ + ms;
    for (;;) {
      auto next =
          std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
          });
      if (next == timers_.end() || next->due > until) break;
      Timer t = std::move(*next);
      timers_.erase(next);
      elapsedMs_ = t.due;
      if (t.context) t.f();
    }
    elapsedMs_ = until;
  }
  qint64 elapsedMs() const { return elapsedMs_; }
  int pending() const { return int(timers_.size()); }

 private:
  struct Timer {
    qint64 due;
    quint64 order;
    QPointer<QObject> context;
    std::function<void()> f;
  };
  QDateTime now_;
  qint64 elapsedMs_ = 0;
  quint64 order_ = 0;
  QList<Timer> timers_;
};
