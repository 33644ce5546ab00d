/*
 * Supplies the real time from Qt and one-shot timers, through a single shared instance.
 */
#include "platform/clock.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

class SystemClock : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  void singleShot(qint64 ms, QObject* context, std::function<void()> f) override {
    // A negative delay becomes 0; one past int's maximum is cut to about 24.8 days.
    const qint64 capped = std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max());
    QTimer::singleShot(std::chrono::milliseconds(capped), context, std::move(f));
  }
};

}  // namespace

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}
