#include "SaveInWindow.h"

#include "ErrorBox.h"
#include "ExportTexts.h"
#include "LongWork.h"
#include "MessageBox.h"
#include "SaveAsPdf.h"

namespace {

// Every event becomes a task of the progress, so the user hears of each in turn; after
// a Cancel, nothing more is told.
SaveEvents ShownEvents(platform::LongWork& progress, BackgroundJob& job, int count)
{
    SaveEvents events;
    events.slotDone = [&progress, count](int slot, bool, const QStringList& reports) {
        progress.Post([&progress, count, slot, reports] {
            if (progress.Cancelled())
                return;
            for (const QString& report : reports)
                ShowError(report);
            progress.SetDone(slot + 1);
            progress.SetLabel(SavingText(slot + 1, count));
        });
    };
    events.slotsDone = [&progress, &job] {
        progress.Post([&progress, &job] {
            progress.SetLabel(SavingText(0, 0));
            job.GoAhead();
        });
    };
    events.failed = [&progress](const QString& text) {
        progress.Post([&progress, text] {
            if (!progress.Cancelled())
                ShowError(text);
        });
    };
    events.saved = [] {};
    return events;
}

} // namespace

bool SaveInWindow(QWidget* window, const QList<PageSource>& pages, const QByteArray& target, Paper paper)
{
    // The file dialog asked about the target alone; numbered files beside it are asked
    // about here, before the save starts.
    const QList<QByteArray> replacing = FilesToReplace(pages, target);
    if (!replacing.isEmpty()
        && !platform::AskYesNo(window, ReplaceQuestionText(replacing), ReplaceQuestionCaption(),
                               QMessageBox::Warning))
        return false;
    const int count = static_cast<int>(pages.size());
    platform::LongWork progress(window, count, SavingText(0, count));
    bool saved = false;
    progress.Run([&](BackgroundJob& job) {
        SaveEvents events = ShownEvents(progress, job, count);
        events.saved = [&saved] { saved = true; };
        SaveAsPdf(job, pages, target, replacing, events, paper);
    });
    return saved;
}
