#pragma once
// The time of day and timed calls, behind an interface so that a test can move time by hand.

#include <QDateTime>
#include <QObject>
#include <functional>

class Clock {
 public:
  virtual ~Clock() = default;
  /// The current local date and time.
  virtual QDateTime now() const = 0;
  /// Calls `f` on `context`'s thread after `ms` milliseconds, unless `context` is gone by then.
  virtual void singleShot(qint64 ms, QObject* context, std::function<void()> f) = 0;
};

/// The system's clock and Qt's timers.
Clock& systemClock();
