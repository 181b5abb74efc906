#include "PageByPageExport.h"

#include "PdfJoin.h"
#include "ReadErrorText.h"

#include <QFile>
#include <QThread>

#include <algorithm>

PageByPageExport::PageByPageExport(QList<PageSource> sourceList, const QString& folder)
    : sources(std::move(sourceList)),
      folder(folder),
      parts(QDir(folder).filePath(QStringLiteral("folivane-pages-XXXXXX"))),
      budget(PixelBudget::LibraryMemoryLimit()),
      settings(std::min(QThread::idealThreadCount(), SlotCount())),
      workers(SlotCount(), QThread::idealThreadCount(),
              [this](int slot) {
                  return WritePdfPagePart(sources[slot].Path, PartPath(slot), budget, sources[slot].QuarterTurns);
              },
              [this](int slot, const std::string& what) {
                  // Whatever it was, this slot's pages are not known to be whole.
                  return PdfPagePart{PdfPagePart::Outcome::NotWritten,
                                     {UnexpectedFailureText(sources[slot].Path, what)}};
              })
{
}

PageByPageExport::PageByPageExport(const QList<QByteArray>& paths, const QString& folder)
    : PageByPageExport(UnturnedPages(paths), folder)
{
}

QByteArray PageByPageExport::PartPath(int slot) const
{
    const QString name = QStringLiteral("page-%1.pdf").arg(slot);
    // Without its folder a page still gets a full name, so that the library's report
    // of the failed write names where it tried.
    return QFile::encodeName(parts.isValid() ? parts.filePath(name) : QDir(folder).filePath(name));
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
    QList<QByteArray> written;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        const PdfPagePart& part = WaitForSlot(slot);
        if (part.outcome == PdfPagePart::Outcome::NotWritten) {
            failure = part.reports.value(part.reports.size() - 1);
            return false;
        }
        if (part.outcome == PdfPagePart::Outcome::Written)
            written.append(PartPath(slot));
    }
    return JoinPdfFiles(written, out, failure);
}
