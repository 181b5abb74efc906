#pragma once

// Process-wide tuning for the time pictures are decoded on several threads at once:
// the imaging library's thread count, which is one setting for the whole process.
//
// The imaging library would otherwise start its own team of threads, one per core, in
// each of our threads, so the cores would be asked for many times their number. Several
// may be alive at once; the library's setting returns when the last one goes. (What
// the workers' heaps keep of large buffers is settled once at start-up: ProcessWideMalloc.h.)
class ProcessWideLibraryThreads {
public:
    explicit ProcessWideLibraryThreads(int threads);
    ~ProcessWideLibraryThreads();
    ProcessWideLibraryThreads(const ProcessWideLibraryThreads&) = delete;
    ProcessWideLibraryThreads& operator=(const ProcessWideLibraryThreads&) = delete;
};
