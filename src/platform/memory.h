#pragma once
// Keeping the heap close to what the program holds.

#include <memory>

/// Called once at start, before any thread is made: the allocator keeps at most two arenas, so
/// that the memory a worker thread frees is not held apart for that thread alone.
void limitAllocatorArenas();

/// Drops the last reference of `holder` on a pool thread, so that a large list of records is
/// freed off the interface thread.
void releaseElsewhere(std::shared_ptr<void> holder);
