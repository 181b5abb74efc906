#include "SaveInWindow.h"

#include "ErrorBox.h"
#include "ExportTexts.h"
#include "FailureList.h"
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
    FailureList failures;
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

// A slot's reports wait for the save's one box, in page order.
void TellSlot(Shown& shown, int slot, bool leftOut, const QStringList& reports)
{
    if (leftOut)
        shown.leftOut.append(shown.pages[slot].path);
    for (const QString& report : reports)
        shown.failures.Add(report);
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
    events.leftOutWhileWriting = [&shown](int slot, int pages, const QString& report) {
        shown.progress.Post([&shown, slot, pages, report] {
            if (shown.progress.Cancelled())
                return;
            TellSlot(shown, slot, true, {report});
            shown.savedPages -= pages;
        });
    };
    events.slotsDone = [&shown, &job] {
        shown.progress.Post([&shown, &job] {
            shown.progress.SetLabel(SavingText(0, 0));
            job.GoAhead();
        });
    };
    events.failed = [&shown](const QString& text) {
        shown.progress.Post([&shown, text] {
            if (shown.progress.Cancelled())
                return;
            // What ended the save heads its box; the pictures' failures before it are its details.
            shown.failures.FlushUnder(text);
        });
    };
    events.readingText = [&shown](int page, int pages) {
        shown.progress.Post([&shown, page, pages] { shown.progress.SetLabel(ReadingTextText(page, pages)); });
    };
    events.textNotRead = [&shown](const QString& text) {
        shown.progress.Post([&shown, text] {
            if (shown.progress.Cancelled())
                return;
            shown.failures.Add(text);
        });
    };
    events.saved = [&shown, &progress, window, target] {
        progress.Post([&shown, window, target] {
            shown.saved = true;
            if (shown.progress.Cancelled() || shown.leftOut.isEmpty())
                return;
            // The document is there, only without these pages: a warning, not an error,
            // why each was left out in its details.
            platform::ShowMessageBoxWithActions(
                window, LeftOutSummaryText(shown.savedPages, target, shown.leftOut), WarningCaptionText(),
                QMessageBox::Warning, SavedDocumentActions(target), shown.failures.TakeDetails());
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
    Shown shown{progress, pages, FailureList(FailedInSaveText), {}};
    progress.Run([&](BackgroundJob& job) {
        SaveAsPdf(job, pages, target, ShownEvents(shown, window, job, target), layout, texts);
        // Told while the save still holds the window's input.
        progress.Post([&shown] {
            if (!shown.progress.Cancelled())
                shown.failures.Flush();
        });
    });
    // A save that ended at a picture (a page that could not be written) still tells it.
    if (!progress.Cancelled())
        shown.failures.Flush();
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
