#include "JpegErrors.h"

namespace {

void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->back, 1);
}

// The default handler counts warnings and prints; this one only counts them.
void CountSilently(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

} // namespace

jpeg_error_mgr* UseJpegErrorJump(JpegErrorJump& errors)
{
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = JumpBack;
    manager->emit_message = CountSilently;
    return manager;
}
