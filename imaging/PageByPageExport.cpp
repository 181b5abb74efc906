#include "PageByPageExport.h"

#include "PdfJoin.h"

#include <QFile>
#include <QThread>

#include <algorithm>

PageByPageExport::PageByPageExport(QList<QByteArray> sourceList)
    : sources(std::move(sourceList)),
      budget(PixelBudget::LibraryMemoryLimit()),
      outcomes(static_cast<size_t>(sources.size()))
{
    const int threads = std::min(std::max(1, QThread::idealThreadCount()), SlotCount());
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([this] { Work(); });
}

PageByPageExport::~PageByPageExport()
{
    stopping = true;
    workers.clear(); // joins: no thread may outlive the files and the budget
}

QByteArray PageByPageExport::PartPath(int slot) const
{
    return QFile::encodeName(parts.filePath(QStringLiteral("page-%1.pdf").arg(slot)));
}

void PageByPageExport::Work()
{
    // Slots are taken in rising order, so the caller's in-order wait is served first.
    for (int slot = nextSlot++; slot < SlotCount() && !stopping; slot = nextSlot++)
        Finish(slot, WritePdfPagePart(sources[slot], PartPath(slot), budget));
}

void PageByPageExport::Finish(int slot, PdfPagePart part)
{
    {
        std::lock_guard lock(mutex);
        outcomes[static_cast<size_t>(slot)] = std::move(part);
    }
    finished.notify_all();
}

PdfPagePart PageByPageExport::WaitForSlot(int slot)
{
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return outcomes[static_cast<size_t>(slot)].has_value(); });
    return *outcomes[static_cast<size_t>(slot)];
}

bool PageByPageExport::JoinInto(const QByteArray& target, QString& failure)
{
    QList<QByteArray> written;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        const PdfPagePart part = WaitForSlot(slot);
        if (part.outcome == PdfPagePart::Outcome::NotWritten) {
            failure = part.failure;
            return false;
        }
        if (part.outcome == PdfPagePart::Outcome::Written)
            written.append(PartPath(slot));
    }
    return JoinPdfFiles(written, target, failure);
}
