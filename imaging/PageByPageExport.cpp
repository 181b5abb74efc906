#include "PageByPageExport.h"

#include "PageFolders.h"
#include "PdfJoin.h"
#include "ReadErrorText.h"

#include <QFile>
#include <QThread>

#include <algorithm>

namespace {

// The page's own turns on a picture drawn as it is: they add to its orientation, and a
// quarter turn gives its page the other shape.
void TurnPassThrough(PassThroughPicture& picture, int quarterTurns)
{
    picture.orientation = TurnedOrientation(picture.orientation, quarterTurns);
    if (quarterTurns % 2 != 0)
        picture.page.transpose();
}

} // namespace

PageByPageExport::PageByPageExport(QList<PageSource> sourceList, const QString& folder)
    : sources(std::move(sourceList)),
      folder(folder),
      parts(QDir(folder).filePath(PageFolderTemplate())),
      budget(PixelBudget::LibraryMemoryLimit()),
      settings(std::min(QThread::idealThreadCount(), SlotCount())),
      workers(SlotCount(), QThread::idealThreadCount(),
              [this](int slot) { return MakePart(slot); },
              [this](int slot, const std::string& what) {
                  // Whatever it was, this slot's pages are not known to be whole.
                  return PdfPagePart{PdfPagePart::Outcome::NotWritten,
                                     {UnexpectedFailureText(sources[slot].Path, what)},
                                     std::nullopt};
              })
{
}

PageByPageExport::PageByPageExport(const QList<QByteArray>& paths, const QString& folder)
    : PageByPageExport(UnturnedPages(paths), folder)
{
}

PdfPagePart PageByPageExport::MakePart(int slot)
{
    // Without its own folder no page is written: a name of its own making in the shared
    // temporary folder could be anyone's.
    if (!parts.isValid())
        return {PdfPagePart::Outcome::NotWritten, {PageFolderFailureText(folder, parts.errorString())}, std::nullopt};
    const PageSource& page = sources[slot];
    if (std::optional<PassThroughPicture> picture = PassThroughOf(page.Path, budget)) {
        TurnPassThrough(*picture, page.QuarterTurns);
        return {PdfPagePart::Outcome::Written, {}, std::move(picture)};
    }
    return WritePdfPagePart(page.Path, PartPath(slot), budget, page.QuarterTurns);
}

QByteArray PageByPageExport::PartPath(int slot) const
{
    return QFile::encodeName(parts.filePath(QStringLiteral("page-%1.pdf").arg(slot)));
}

int PageByPageExport::WrittenCount()
{
    int written = 0;
    for (int slot = 0; slot < SlotCount(); ++slot)
        written += WaitForSlot(slot).outcome == PdfPagePart::Outcome::Written ? 1 : 0;
    return written;
}

bool PageByPageExport::JoinInto(std::FILE* out, QString& failure)
{
    QList<PdfJoinPart> written;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        const PdfPagePart& part = WaitForSlot(slot);
        if (part.outcome == PdfPagePart::Outcome::NotWritten) {
            failure = part.reports.value(part.reports.size() - 1);
            return false;
        }
        if (part.outcome == PdfPagePart::Outcome::Written)
            written.append(part.passThrough ? PdfJoinPart(*part.passThrough) : PdfJoinPart(PartPath(slot)));
    }
    return JoinPdfFiles(written, out, failure);
}
