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

/// Called once at start, before the window is made. The scene graph puts the small images of
/// the window (the controls' icons) in one texture, its atlas, which it makes at the first such
/// image as large as the window rounded up to powers of two (2048 x 1024 pixels, 8 MiB, for a
/// window of 1280 x 900) and keeps for as long as the window lives; the few icons of the program
/// fit an atlas of 512 x 512 (1 MiB), and a larger image has a texture of its own, freed with
/// it. An atlas size set in the environment (QSG_ATLAS_WIDTH, QSG_ATLAS_HEIGHT) is kept.
void limitTextureAtlas();

/// Drops the last reference of `holder` on a pool thread, so that a large list of records is
/// freed off the interface thread; at most every 30 seconds, the free pages of the arenas then go
/// back to the system.
void releaseElsewhere(std::shared_ptr<void> holder);

/// The free pages of the arenas go back to the system from a pool thread, now or, when they
/// went back less than 30 seconds ago, once that interval is over.
void trimSoon();
