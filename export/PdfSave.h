#pragma once

#include "BackgroundJob.h"
#include "PageSource.h"
#include "PaperSize.h"

#include <QByteArray>
#include <QList>

struct SaveEvents;
class TextRecognition;

// A save to a PDF, page by page on every core (see PdfSlotPages), as the work of
// `job`. What the user meets is what the one-wand export gives: in slot order, each
// picture that cannot be read is told with the library's text and left out, the others
// following without a gap; the document is written once, through a temporary file that
// takes the target's place only when complete. A page that cannot be written is told
// and ends the save with the target as it was. The pages stand on their paper as `layout` lays them out. With `texts`,
// once every page is read the save waits for the text of those not read yet (telling
// each), and lays it on them; a Cancel meanwhile ends the save.
void SavePdf(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
             const SaveEvents& events, const PageLayout& layout = {}, TextRecognition* texts = nullptr);
