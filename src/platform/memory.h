#pragma once
// Keeping the heap close to what the program holds.

#include <memory>

/// Called once at start, before any thread is made. The allocator keeps at most two arenas, so
/// that the memory a worker thread frees is not held apart for that thread alone. A block of a
/// megabyte or more (a reply body, a reply parser's buffers, a reply document) is mapped on its
/// own and unmapped when freed: left to itself, glibc raises that threshold each time such a
/// block is freed, up to 32 MiB, after which reply bodies come from the arenas and their pages
/// stay with the process after the reply is done.
void tuneAllocator();

/// Drops the last reference of `holder` on a pool thread, so that a large list of records is
/// freed off the interface thread; at most every 30 seconds, the free pages of the arenas then go
/// back to the system.
void releaseElsewhere(std::shared_ptr<void> holder);

/// The free pages of the arenas go back to the system from a pool thread, now or, when they
/// went back less than 30 seconds ago, once that interval is over.
void trimSoon();
