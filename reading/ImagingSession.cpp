#include "ImagingSession.h"

#include "LingeringWork.h"

#include <wand/MagickWand.h>

namespace {

constexpr char kPdfWritePolicy[] =
    R"(<policymap><policy domain="coder" rights="write" pattern="PDF"/></policymap>)";

void PermitPdfWriting()
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    SetMagickSecurityPolicy(kPdfWritePolicy, exception);
    DestroyExceptionInfo(exception);
}

} // namespace

ImagingSession::ImagingSession()
{
    MagickWandGenesis();
    PermitPdfWriting();
}

ImagingSession::~ImagingSession()
{
    // Work left to end may still be inside the library.
    WaitForLingeringWork();
    MagickWandTerminus();
}
