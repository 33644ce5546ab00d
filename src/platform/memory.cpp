#include "platform/memory.h"

#include <malloc.h>

#include <QThreadPool>

void limitAllocatorArenas() {
  mallopt(M_ARENA_MAX, 2);
}

void releaseElsewhere(std::shared_ptr<void> holder) {
  QThreadPool::globalInstance()->start([holder = std::move(holder)]() mutable { holder.reset(); });
}
