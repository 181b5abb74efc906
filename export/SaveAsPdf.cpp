/*
 * Picks the way a save goes by the target's name: a PDF name is handed to the page-by-page writer,
 * any other to the one-wand save once the numbered files it would replace are agreed to. The name
 * tests here serve callers that must know beforehand which way a save will go.
 */
#include "SaveAsPdf.h"

#include "ExportTexts.h"
#include "FileNames.h"
#include "OtherFormatSave.h"
#include "PdfSave.h"
#include "UnlessCancelled.h"
#include "WandPages.h"

bool NamesPdf(const QByteArray& target)
{
    return ExtractFileExt(FileNameOf(target)).compare(".pdf", Qt::CaseInsensitive) == 0;
}

void SaveAsPdf(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
               const SaveEvents& events, const PageLayout& layout, TextRecognition* texts)
{
    if (pages.isEmpty()) {
        events.failed(NoPicturesToSaveText());
        return;
    }
    if (NamesPdf(target)) {
        SavePdf(job, pages, target, events, layout, texts);
        return;
    }
    // Every picture may be pinged (an EMF drawn) before the question can be asked.
    const std::optional<QList<QByteArray>> existing = UnlessCancelled<QList<QByteArray>>(
        job, [pages, target] { return FilesToReplace(pages, target); });
    // A cancelled look at the files ends the save silently, as does a refusal; an empty list
    // passes without a question.
    if (!existing || (!existing->isEmpty() && !events.replace(*existing)))
        return;
    SaveInOtherFormat(job, pages, target, *existing, events);
}

bool NamesAWrittenFormat(const QByteArray& target)
{
    return NamesPdf(target) || !FormatOfExtension(target).isEmpty();
}

QList<QByteArray> FilesToReplace(const QList<PageSource>& pages, const QByteArray& target)
{
    return NamesPdf(target) ? QList<QByteArray>() : ExistingNumberedTargets(pages, target);
}
