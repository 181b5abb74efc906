#include "ImagingSession.h"

#include "LibraryFatalErrors.h"
#include "LingeringWork.h"
#include "PictureBounds.h"
#include "PictureReaders.h"
#include "ProcessWideMalloc.h"
#include "ScratchFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <wand/MagickWand.h>

namespace {

// As long as an EMF's renderer may take before it is stopped.
constexpr std::chrono::seconds kLingeringLimit{20};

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

QString& LibraryFiles()
{
    static QString folder;
    return folder;
}

// The library looks up its registry's temporary path each time it makes a file.
void KeepLibraryFilesIn(const ScratchFolder& folder)
{
    if (!folder.IsValid())
        return;
    LibraryFiles() = folder.Path();
    ExceptionInfo* exception = AcquireExceptionInfo();
    SetImageRegistry(StringRegistryType, "temporary-path", QFile::encodeName(folder.Path()).constData(),
                     exception);
    DestroyExceptionInfo(exception);
}

} // namespace

QString ImagingSession::LibraryFilesFolder()
{
    return LibraryFiles();
}

ImagingSession::ImagingSession()
{
    // First: the session is made before any other thread runs.
    TuneMallocAtStartUp();
    MagickWandGenesis();
    EndCleanlyOnLibraryFatalError();
    NarrowTheCoders();
    // A format not looked at before it reaches the library (see PictureBounds.h) is
    // held to as many pictures in one list. The library refuses a list that reaches
    // its limit, so the limit is one above: a TIFF of exactly as many pages reads whole.
    MagickSetResourceLimit(ListLengthResource, PictureBounds::kMostPictures + 1);
    libraryFiles_ = std::make_unique<ScratchFolder>(QDir::tempPath(), QStringLiteral("folivane-library-"));
    KeepLibraryFilesIn(*libraryFiles_);
}

ImagingSession::~ImagingSession()
{
    // Work left to end may still be inside the library, which must not end beneath it.
    // A file that still does not open (a network folder gone) must not keep the
    // program from ending, though: the library then ends with the process.
    if (WaitForLingeringWork(kLingeringLimit)) {
        MagickWandTerminus();
    } else {
        // The library may still write there; the next start removes it.
        libraryFiles_->KeepAfterwards();
    }
    LibraryFiles().clear();
}
