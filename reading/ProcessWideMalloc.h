#pragma once

// Process-wide tuning of the C library's malloc: how it deals with buffers of a
// megabyte and more, and how many heaps its threads share.
//
// Every allocation, on every thread, reads this setting without a lock, so it is set
// once, as the program starts and before any other thread runs (ImagingSession's start
// does it), and never changed afterwards: not for a save, not for a drop, while the
// user-interface thread allocates.
//
// Large buffers are mapped on their own and handed back when freed. Pictures are
// decoded on several threads, each allocating from a heap of its own; left to itself,
// the C library raises its threshold to the largest buffer freed so far (up to 32 MB),
// and each thread's heap would then keep the pixel buffers it freed (with buffers up to
// 32 MB kept, a save of 40 scanned pages of 1700 x 2200 took 820 MB instead of 345).
// The imaging library's own aligned blocks (a picture's pixels, a coder's rows) are
// mapped in huge pages from a megabyte on (as ours are, formats/LargeBlocks.h): on every
// core at once, a fault for every 4 KB of each picture made the kernel half of the CPU
// time of a save of small pictures. The threads share at most four heaps, each of which
// reserves 64 MB of address space.
void TuneMallocAtStartUp();
