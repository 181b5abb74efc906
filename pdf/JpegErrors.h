#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

// libjpeg's own error handler ends the process and its messages go to standard error;
// this one jumps back to the caller's setjmp on `back` and counts warnings in
// `manager.num_warnings` without a word. Keep only plain C state between the setjmp and
// the jump: nothing with a destructor may be skipped.
struct JpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// Sets `errors` up as the handler; the result goes in the codec's `err`.
jpeg_error_mgr* UseJpegErrorJump(JpegErrorJump& errors);
