#include "ImagingSession.h"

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
    MagickWandTerminus();
}
