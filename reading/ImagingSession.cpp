#include "ImagingSession.h"

#include "PictureReaders.h"

#include <QByteArray>
#include <QList>

#include <wand/MagickWand.h>

namespace {

// What the library's PDF writer hands to other writers: a bilevel picture stored as
// CCITT Group 4 goes into the page through the GROUP4 writer. (A JPEG-compressed
// picture goes through the JPEG writer, which is among the accepted ones.)
constexpr const char* kWrittenForPdf[] = {"PDF", "GROUP4"};

QByteArray Rule(const char* rights, const QByteArray& pattern)
{
    return QByteArray(R"(<policy domain="coder" rights=")") + rights + R"(" pattern=")" + pattern + R"("/>)";
}

// The library keeps the rules in order and the last one that matches a coder decides,
// so these, coming after the system's, overrule them.
QByteArray ProgramsPolicy()
{
    QByteArray rules = Rule("none", "*");
    const QList<QByteArray> readers = EveryReader();
    for (const QByteArray& reader : readers)
        rules += Rule("read|write", reader);
    for (const QByteArray& format : FormatsNamedByExtensions()) {
        if (!readers.contains(format))
            rules += Rule("write", format);
    }
    for (const char* format : kWrittenForPdf)
        rules += Rule("write", format);
    return "<policymap>" + rules + "</policymap>";
}

void NarrowTheCoders()
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    SetMagickSecurityPolicy(ProgramsPolicy().constData(), exception);
    DestroyExceptionInfo(exception);
}

} // namespace

ImagingSession::ImagingSession()
{
    MagickWandGenesis();
    NarrowTheCoders();
}

ImagingSession::~ImagingSession()
{
    MagickWandTerminus();
}
