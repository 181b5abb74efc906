#pragma once

// Settings for the time pictures are decoded on several threads at once.
//
// The imaging library would otherwise start its own team of threads, one per core, in
// each of our threads, so the cores would be asked for many times their number. And
// the C library would keep the large pixel buffers freed by one thread in that thread's
// own pool rather than hand them back, so memory would grow with every page. Several
// may be alive at once; the library's setting returns when the last one goes.
class ParallelImaging {
public:
    explicit ParallelImaging(int threads);
    ~ParallelImaging();
    ParallelImaging(const ParallelImaging&) = delete;
    ParallelImaging& operator=(const ParallelImaging&) = delete;
};
