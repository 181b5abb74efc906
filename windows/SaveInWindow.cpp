#include "SaveInWindow.h"

#include "ErrorBox.h"
#include "ErrorRuns.h"
#include "ExportTexts.h"
#include "LongWork.h"
#include "MessageBox.h"
#include "SaveAsPdf.h"
#include "ShellOpen.h"
#include "TextTexts.h"
#include "WindowTexts.h"

#include <QFile>
#include <QFileInfo>

#include <future>
#include <memory>

namespace {

// What the window makes of a save's events, on the user-interface thread.
struct Shown {
    platform::LongWork& progress;
    const QList<PageSource>& pages;
    ErrorRuns runs;
    QList<QByteArray> leftOut;
    int savedPages = 0;
    bool saved = false;
};

// The question the file dialog could not ask, put from the save's thread: asked on the
// user-interface thread over the progress, the save waiting for the answer.
bool AskToReplace(Shown& shown, QWidget* window, const QList<QByteArray>& existing)
{
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    shown.progress.Post([&shown, window, answer, existing] {
        answer->set_value(!shown.progress.Cancelled()
                          && platform::AskYesNo(window, ReplaceQuestionText(existing),
                                                ReplaceQuestionCaption(), QMessageBox::Warning));
    });
    return answered.get();
}

// A slot's reports: a picture left out for the same reason as the one before shares its
// box; anything else is told as it stands.
void TellSlot(Shown& shown, int slot, bool leftOut, const QStringList& reports)
{
    if (leftOut)
        shown.leftOut.append(shown.pages[slot].path);
    if (leftOut && reports.size() == 1) {
        shown.runs.Add(shown.pages[slot].path, reports.first());
        return;
    }
    shown.runs.Flush();
    for (const QString& report : reports)
        ShowError(report);
}

// Every event becomes a task of the progress, so the user hears of each in turn; after
// a Cancel, nothing more is told.
SaveEvents ShownEvents(Shown& shown, QWidget* window, BackgroundJob& job, const QByteArray& target)
{
    platform::LongWork& progress = shown.progress;
    const int count = static_cast<int>(shown.pages.size());
    SaveEvents events;
    events.replace = [&shown, window](const QList<QByteArray>& existing) {
        return AskToReplace(shown, window, existing);
    };
    events.slotDone = [&shown, count](int slot, bool leftOut, const QStringList& reports) {
        shown.progress.Post([&shown, count, slot, leftOut, reports] {
            if (shown.progress.Cancelled())
                return;
            TellSlot(shown, slot, leftOut, reports);
            shown.progress.SetDone(slot + 1);
            shown.progress.SetLabel(SavingText(slot + 1, count));
        });
    };
    events.slotPages = [&shown](int, int pages) {
        shown.progress.Post([&shown, pages] { shown.savedPages += pages; });
    };
    events.slotsDone = [&shown, &job] {
        shown.progress.Post([&shown, &job] {
            if (!shown.progress.Cancelled())
                shown.runs.Flush();
            shown.progress.SetLabel(SavingText(0, 0));
            job.GoAhead();
        });
    };
    events.failed = [&shown](const QString& text) {
        shown.progress.Post([&shown, text] {
            if (shown.progress.Cancelled())
                return;
            shown.runs.Flush();
            ShowError(text);
        });
    };
    events.readingText = [&shown](int page, int pages) {
        shown.progress.Post([&shown, page, pages] { shown.progress.SetLabel(ReadingTextText(page, pages)); });
    };
    events.textNotRead = [&shown](const QString& text) {
        shown.progress.Post([&shown, text] {
            if (shown.progress.Cancelled())
                return;
            shown.runs.Flush();
            ShowError(text);
        });
    };
    events.saved = [&shown, &progress, window, target] {
        progress.Post([&shown, window, target] {
            shown.saved = true;
            if (shown.progress.Cancelled() || shown.leftOut.isEmpty())
                return;
            // The document is there, only without these pages: a warning, not an error.
            platform::ShowMessageBoxWithActions(
                window, LeftOutSummaryText(shown.savedPages, target, shown.leftOut), WarningCaptionText(),
                QMessageBox::Warning, SavedDocumentActions(target));
        });
    };
    return events;
}

} // namespace

bool SaveInWindow(QWidget* window, const QList<PageSource>& pages, const QByteArray& target,
                  const PageLayout& layout, QList<QByteArray>* leftOut, TextRecognition* texts)
{
    const int count = static_cast<int>(pages.size());
    platform::LongWork progress(window, count, SavingText(0, count));
    Shown shown{progress, pages, ErrorRuns(SameReasonText), {}};
    progress.Run([&](BackgroundJob& job) {
        SaveAsPdf(job, pages, target, ShownEvents(shown, window, job, target), layout, texts);
    });
    // A save that ended at a picture (a page that could not be written) still tells it.
    if (!progress.Cancelled())
        shown.runs.Flush();
    if (leftOut)
        *leftOut = shown.leftOut;
    return shown.saved;
}

QList<platform::BoxAction> SavedDocumentActions(const QByteArray& target)
{
    const QString path = QFile::decodeName(target);
    return {{OpenDocumentText(), [path] { platform::OpenFile(path); }},
            {ShowInFolderText(), [path] { platform::OpenFile(QFileInfo(path).absolutePath()); }}};
}
