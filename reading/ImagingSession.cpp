#include "ImagingSession.h"

#include "ProcessWideMalloc.h"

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
    // First: the session is made before any other thread runs.
    TuneMallocAtStartUp();
    MagickWandGenesis();
    PermitPdfWriting();
}

ImagingSession::~ImagingSession()
{
    MagickWandTerminus();
}
