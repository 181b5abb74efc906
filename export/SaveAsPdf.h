#pragma once

#include "BackgroundJob.h"
#include "PageSource.h"
#include "PaperSize.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TextRecognition;

// What a save tells as it goes, on the save's own thread, in this order: each slot (a
// picture file) in slot order as it is done, whether it was left out of the document
// and what the user is to be told about it; then, once all has been read, `slotsDone`,
// after which the save waits for the job's GoAhead, so that the document is written
// only once the user has been told all that came before; and `failed` when nothing
// was written (nothing to save, or the document could not be written), with why.
// Before anything is read, `replace` asks whether the files named, which the save
// would replace beyond the target (the numbered files of a format that holds one
// picture per file), may be replaced; the save waits for the answer, and "no" ends it
// with nothing written and nothing told.
struct SaveEvents {
    std::function<bool(const QList<QByteArray>& existing)> replace;
    std::function<void(int slot, bool leftOut, const QStringList& reports)> slotDone;
    // Where set, just before slotDone: how many pages the slot's file gave (0 when left out).
    std::function<void(int slot, int pages)> slotPages;
    std::function<void()> slotsDone;
    // For a PDF, after slotsDone: a slot told as written whose picture changed (written
    // again, replaced or removed) before its data went into the document, which is then
    // written again without it; the pages it no longer gives, and why.
    std::function<void(int slot, int pages, const QString& report)> leftOutWhileWriting;
    std::function<void(const QString& text)> failed;
    std::function<void()> saved;
    // With text: before the save waits for the text of a page not read yet, "page" of
    // "count" (from 1); and once, what became of pages whose text could not be read.
    std::function<void(int page, int count)> readingText;
    std::function<void(const QString& text)> textNotRead;
};

// The "Save as PDF" export, run as the work of `job`: every picture of the pages'
// files, in page order, each turned upright and then by the page's own turns, becomes
// a page of the one file at `target`, in the format its extension names: a name
// ending in ".pdf" (any case) goes page by page on every core; any other is written
// from one wand in the format the imaging library takes from the name (see SavePages).
// Pictures that can no longer be read are told and left out; with no picture left, or
// none given, nothing is written. A write that fails is told, naming the target, and
// leaves whatever stood at the target untouched; so does a Cancel, which stops what is
// being read or written where it stands. Numbered files that exist already are
// replaced only when `replace` agreed. Shows nothing. Paths are file-system bytes. A
// PDF's pages stand on their paper as `layout` lays them out (see JoinPdfFiles); the pictures of any other format
// keep their own size, as paper means nothing to a picture file. With `texts`, each page
// of a PDF carries the text `texts` reads on it, invisible (see JoinPdfFiles); a page
// whose text cannot be read keeps its picture alone.
void SaveAsPdf(BackgroundJob& job, const QList<PageSource>& pages, const QByteArray& target,
               const SaveEvents& events, const PageLayout& layout = {}, TextRecognition* texts = nullptr);

// Whether the target's name ends in ".pdf", in any case: the save then goes page by
// page.
bool NamesPdf(const QByteArray& target);

// Whether the target's name says what to write: ".pdf", or an extension naming a format
// the library writes. A save to any other name would write whatever the first picture
// is, under a name that does not say so.
bool NamesAWrittenFormat(const QByteArray& target);

// The files beside `target` that a save of the pages would replace beyond the target
// itself (the numbered files of a format that holds one picture per file), as far as
// the pictures' headers tell, each pinged. Any thread.
QList<QByteArray> FilesToReplace(const QList<PageSource>& pages, const QByteArray& target);
