#include "platform/memory.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The free memory the arenas keep after a list is freed is where the next list is made, so it
// goes back to the system only now and then: after every list, each list's pages would be
// faulted in anew. In between, what the arenas keep free creeps up with fragmentation.
constexpr Clock::duration trimInterval = std::chrono::seconds(30);
std::atomic<Clock::rep> lastTrim{0};
std::atomic<bool> trimScheduled{false};

void trimOnPool() {
  QThreadPool::globalInstance()->start([] {
    trimScheduled = false;
    lastTrim = Clock::now().time_since_epoch().count();
    malloc_trim(0);
  });
}

// A release too soon after a trim is trimmed once the interval is over: the last of a burst of
// releases (the lists reloaded after each detail page, the restarts of a server) would otherwise
// stay with the process for as long as no list is replaced again, which may be hours.
void trimLater(Clock::duration wait) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || trimScheduled.exchange(true)) return;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
  QMetaObject::invokeMethod(
      app, [ms] { QTimer::singleShot(ms, QCoreApplication::instance(), trimOnPool); },
      Qt::QueuedConnection);
}

void trimNowAndThen() {
  const Clock::rep now = Clock::now().time_since_epoch().count();
  Clock::rep last = lastTrim.load();
  const Clock::duration since{now - last};
  if (since >= trimInterval && lastTrim.compare_exchange_strong(last, now)) {
    malloc_trim(0);
    return;
  }
  trimLater(trimInterval - std::min(since, trimInterval));
}

}  // namespace

void tuneAllocator() {
  mallopt(M_ARENA_MAX, 2);
  // Fixed, it also leaves the trim threshold at its default (128 KiB), which glibc would raise
  // with it: the free memory at the top of an arena goes back to the system.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void limitTextureAtlas() {
  for (const char* name : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
    if (!qEnvironmentVariableIsSet(name)) qputenv(name, "512");
  }
}

void trimSoon() {
  QThreadPool::globalInstance()->start(trimNowAndThen);
}

void releaseElsewhere(std::shared_ptr<void> holder) {
  QThreadPool::globalInstance()->start([holder = std::move(holder)]() mutable {
    holder.reset();
    trimNowAndThen();
  });
}
