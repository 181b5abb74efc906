#pragma once

#include "MagickHandles.h"
#include "PageSource.h"
#include "SlotOutcome.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// The exports run as the program runs them, with the texts of the error boxes they
// show, in order; each box is answered as it comes. A box that lists failures in its
// details gives them first, in their order, then its own text (left out where it
// only counts them).

// Pages that are not turned, one for each path, in order.
QList<PageSource> Unturned(const QList<QByteArray>& paths);

// "Save as PDF" once the name is chosen, as the main window runs it: its questions and
// boxes owned by the main window, if there is one. Returns when all is done.
void SaveAsTheWindowDoes(const QList<QByteArray>& paths, const QByteArray& target);

// What a save told, slot by slot, and how it ended.
struct Saved {
    QList<bool> leftOut;
    QStringList reports;
    QString failed;
    bool saved = false;
};

// A save run to its end as the program runs it, on a job of its own, going ahead as soon
// as every slot is done.
Saved Save(const QList<QByteArray>& paths, const QByteArray& target);

// Our "Save as PDF", with the texts of its boxes.
QStringList SaveAsPdfReports(const QList<QByteArray>& sources, const QByteArray& target);

// Every picture of the files read into one wand, as a save in another format reads
// them; a file that cannot be read is told in the error box.
WandPtr ReadPages(const QList<QByteArray>& paths);

// Every picture read into one wand and written at once, as the library does it alone.
QStringList OneWandReports(const QList<QByteArray>& sources, const QByteArray& target);

// The pages a slot of the PDF export made, alone in a document at `target`, as the
// join writes them. Returns whether it was written.
bool WriteSlotPages(const SlotOutcome& outcome, const QByteArray& target);
