#include "platform/memory.h"

#include <malloc.h>

#include <QThreadPool>
#include <atomic>
#include <chrono>

namespace {

// The free memory the arenas keep after a list is freed is where the next list is made, so it
// goes back to the system only now and then: after every list, each list's pages would be
// faulted in anew. In between, what the arenas keep free creeps up with fragmentation.
constexpr std::chrono::steady_clock::duration trimInterval = std::chrono::seconds(30);
std::atomic<std::chrono::steady_clock::rep> lastTrim{0};

void trimNowAndThen() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  auto last = lastTrim.load();
  if (now - last < trimInterval.count() || !lastTrim.compare_exchange_strong(last, now)) return;
  malloc_trim(0);
}

}  // namespace

void tuneAllocator() {
  mallopt(M_ARENA_MAX, 2);
  // Fixed, it also leaves the trim threshold at its default (128 KiB), which glibc would raise
  // with it: the free memory at the top of an arena goes back to the system.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void releaseElsewhere(std::shared_ptr<void> holder) {
  QThreadPool::globalInstance()->start([holder = std::move(holder)]() mutable {
    holder.reset();
    trimNowAndThen();
  });
}
