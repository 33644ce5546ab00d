#include "platform/memory.h"

#include <malloc.h>

#include <QThreadPool>

void tuneAllocator() {
  mallopt(M_ARENA_MAX, 2);
  // Fixed, it also leaves the trim threshold at its default (128 KiB), which glibc would raise
  // with it: the free memory at the top of an arena goes back to the system.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void releaseElsewhere(std::shared_ptr<void> holder) {
  QThreadPool::globalInstance()->start([holder = std::move(holder)]() mutable { holder.reset(); });
}
