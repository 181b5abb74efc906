#include "ImagingSession.h"

#include "LingeringWork.h"
#include "ProcessWideMalloc.h"

#include <wand/MagickWand.h>

namespace {

// As long as an EMF's renderer may take before it is stopped.
constexpr std::chrono::seconds kLingeringLimit{20};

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
    // Work left to end may still be inside the library, which must not end beneath it.
    // A file that still does not open (a network folder gone) must not keep the
    // program from ending, though: the library then ends with the process.
    if (WaitForLingeringWork(kLingeringLimit))
        MagickWandTerminus();
}
