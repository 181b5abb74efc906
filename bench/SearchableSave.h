#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The real main window with its "Text" choice set to `languages` ("eng"; empty: "No
// text") takes a drop of the scans, waits until every tile shows its mark (none without
// text), then saves them as `target` the way "Save as PDF" does once the name is chosen.
// Prints "text-drop\t<ms>" (until every tile is in), "text-marks\t<tiles marked>",
// "text-read\t<ms>" (from the drop
// until the last mark), "text-save\t<ms>" and the processor time of the save,
// "text-save-cpu\t<ms>"; with text, then `pairedRuns` times the same window's save
// without the text ("plain-save", "plain-save-cpu") and again with it. A box (an error)
// that stays open ten seconds ends the process with status 1, its text on standard error.
void PrintSearchableSave(const QString& languages, const QByteArray& target, const QList<QByteArray>& scans,
                         int pairedRuns = 0);
