#include "PageByPageExport.h"

#include "PdfJoin.h"

#include <QFile>
#include <QThread>

#include <algorithm>

PageByPageExport::PageByPageExport(QList<QByteArray> sourceList)
    : sources(std::move(sourceList)),
      budget(PixelBudget::LibraryMemoryLimit()),
      settings(std::min(QThread::idealThreadCount(), SlotCount())),
      workers(SlotCount(), QThread::idealThreadCount(),
              [this](int slot) { return WritePdfPagePart(sources[slot], PartPath(slot), budget); })
{
}

QByteArray PageByPageExport::PartPath(int slot) const
{
    return QFile::encodeName(parts.filePath(QStringLiteral("page-%1.pdf").arg(slot)));
}

PdfPagePart PageByPageExport::WaitForSlot(int slot)
{
    return workers.Wait(slot);
}

bool PageByPageExport::JoinInto(const QByteArray& target, QString& failure)
{
    QList<QByteArray> written;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        const PdfPagePart& part = WaitForSlot(slot);
        if (part.outcome == PdfPagePart::Outcome::NotWritten) {
            failure = part.failure;
            return false;
        }
        if (part.outcome == PdfPagePart::Outcome::Written)
            written.append(PartPath(slot));
    }
    return JoinPdfFiles(written, target, failure);
}
