#pragma once

#include <QByteArray>
#include <QList>

// How long the user-interface thread goes without handling an event while the real
// main window takes a drop of the photos and then saves them as `target`: the largest
// gap between ticks of a 10 ms timer during each. Prints "gap-drop\t<ms>" and
// "gap-save\t<ms>".
void PrintEventGaps(const QByteArray& target, const QList<QByteArray>& photos);

// A drop of `count` photos (the list taken again from its start where it is shorter) on
// the real main window: the time until every tile is in and the window has painted
// them, the largest gap between ticks meanwhile, and the processor time the window's
// thread took. Prints "drop-<count>-window\t<ms>", "drop-<count>-gap\t<ms>" and
// "drop-<count>-window-thread\t<ms>".
void PrintDropTimes(int count, const QList<QByteArray>& photos, const QByteArray& name = {});

// A PDF document dropped on the real main window: the time until the first screen of
// tiles is in with their pages drawn ("drop-document-first-screen"), until the drop has
// ended with every tile in and painted ("drop-document-window"), until every tile shows
// its page ("drop-document-all-drawn"), and the largest gap between ticks meanwhile
// ("drop-document-gap"), each in milliseconds.
void PrintDocumentDropTimes(const QByteArray& document);

// Each file dropped alone on a real main window of its own, the box that tells it
// answered: the largest gap between ticks during the drop, how long it took, the pages
// it became and what the box said, a line each.
void PrintHostileDropGaps(const QList<QByteArray>& files);
