#include "PageByPageSave.h"

#include "ErrorBox.h"
#include "LongWork.h"
#include "PageByPageSaveJob.h"

#include <exception>
#include <optional>

bool NamesPdf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const qsizetype dot = target.lastIndexOf('.');
    return dot > slash && target.mid(dot).compare(".pdf", Qt::CaseInsensitive) == 0;
}

namespace {

QString SavingText(int slot, int count)
{
    return slot < count ? QStringLiteral("Saving page %1 of %2").arg(slot + 1).arg(count)
                        : QStringLiteral("Writing the document");
}

} // namespace

void SavePdfPageByPage(const QList<PageSource>& pages, const QByteArray& target)
{
    const int count = static_cast<int>(pages.size());
    platform::LongWork work(ErrorBoxOwner(), count, SavingText(0, count));
    std::optional<PageByPageSaveJob> job;
    std::exception_ptr escaped;

    // Every event becomes a task of the work, so the user hears of each in turn; after
    // a Cancel, nothing more is told.
    PageByPageSaveJob::Events events;
    events.slotDone = [&work, count](int slot, const PdfPagePart& part) {
        work.Post([&work, count, slot, reports = part.reports] {
            if (work.Cancelled())
                return;
            for (const QString& report : reports)
                ShowError(report);
            work.SetDone(slot + 1);
            work.SetLabel(SavingText(slot + 1, count));
        });
    };
    events.slotsDone = [&work, &job] { work.Post([&job] { job->GoAhead(); }); };
    events.report = [&work](const QString& text) {
        work.Post([&work, text] {
            if (!work.Cancelled())
                ShowError(text);
        });
    };
    events.finished = [&work, &escaped](bool, std::exception_ptr error) {
        work.Post([&work, &escaped, error] {
            escaped = error;
            work.Finish();
        });
    };
    job.emplace(pages, target, std::move(events));
    work.OnCancel([&job] { job->Cancel(); });
    work.Wait();
    if (escaped)
        std::rethrow_exception(escaped);
}
