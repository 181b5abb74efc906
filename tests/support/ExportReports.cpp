#include "ExportReports.h"

#include "ErrorBox.h"
#include "MagickHandles.h"
#include "ModalBoxes.h"
#include "PdfExport.h"
#include "WandPages.h"

namespace {

QStringList TextsOf(const QList<SeenModal>& boxes)
{
    QStringList texts;
    for (const SeenModal& box : boxes)
        texts << box.text;
    return texts;
}

} // namespace

QStringList SaveAsPdfReports(const QList<QByteArray>& sources, const QByteArray& target)
{
    return TextsOf(AnswerBoxesDuring([&] { SaveAsPdf(sources, target); }));
}

QStringList OneWandReports(const QList<QByteArray>& sources, const QByteArray& target)
{
    return TextsOf(AnswerBoxesDuring([&] {
        const WandPtr pages = ReadPages(sources);
        QString failure;
        if (!SavePages(pages.get(), target, failure))
            ShowError(failure);
    }));
}
