#pragma once

// Settings for the time pictures are decoded on several threads at once.
//
// The imaging library would otherwise start its own team of threads, one per core, in
// each of our threads, so the cores would be asked for many times their number. And
// large buffers are handed back when freed (see LargeBuffers.h). Several may be alive
// at once; the library's setting returns when the last one goes.
class ParallelImaging {
public:
    explicit ParallelImaging(int threads);
    ~ParallelImaging();
    ParallelImaging(const ParallelImaging&) = delete;
    ParallelImaging& operator=(const ParallelImaging&) = delete;
};
