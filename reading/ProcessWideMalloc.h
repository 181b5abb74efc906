#pragma once

// Process-wide tuning of the C library's malloc: how it deals with buffers of a
// megabyte and more.
//
// Every allocation, on every thread, reads these settings without a lock, so they are
// set once, as the program starts and before any other thread runs (ImagingSession's
// start does it), and never changed afterwards: not for a save, not for a drop, while
// the user-interface thread allocates.
//
// Buffers up to a photo's data (32 MB) come from the heap and are kept there when
// freed, with free room of twice that at the heap's end: qpdf holds each image stream
// whole, twice, before it writes it, and the same buffers then serve photo after photo
// rather than being mapped afresh and faulted in page by page for every stream. Larger
// ones (a decoded photo's pixels) are mapped on their own and handed back when freed.
// Once the work that used them is over, GiveBackKeptBuffers returns what the heaps kept.
void TuneMallocAtStartUp();

// Returns to the system the free memory every thread's heap keeps. Safe from any
// thread at any time; it changes no setting.
void GiveBackKeptBuffers();

// For the time one thread writes a document with qpdf: when the last one ends, the
// buffers its streams kept in the heap return to the system.
class ProcessWideHeapBufferReuse {
public:
    ProcessWideHeapBufferReuse();
    ~ProcessWideHeapBufferReuse();
    ProcessWideHeapBufferReuse(const ProcessWideHeapBufferReuse&) = delete;
    ProcessWideHeapBufferReuse& operator=(const ProcessWideHeapBufferReuse&) = delete;
};
