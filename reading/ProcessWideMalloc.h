#pragma once

// Process-wide tuning of the C library's malloc: how it deals with buffers of a
// megabyte and more. The thresholds are one setting for the whole process, so every
// change goes through here.
//
// Where pictures are decoded on several threads, each large buffer is mapped on its own
// and unmapped when freed: otherwise each thread's pool would keep the pixel buffers it
// freed, and memory would grow with every page.
void MapLargeBuffersProcessWide();

// For the time one thread writes a document with qpdf, which holds each stream's data
// whole, twice, before it writes it: buffers the size of a photo's data are kept in the
// heap and reused from one stream to the next, rather than mapped afresh and faulted in
// page by page for every stream. When the last one ends, large buffers are handed back
// again and what was kept returns to the system.
class ProcessWideHeapBufferReuse {
public:
    ProcessWideHeapBufferReuse();
    ~ProcessWideHeapBufferReuse();
    ProcessWideHeapBufferReuse(const ProcessWideHeapBufferReuse&) = delete;
    ProcessWideHeapBufferReuse& operator=(const ProcessWideHeapBufferReuse&) = delete;
};
