#pragma once

#include "SlotOutcome.h"

#include <QByteArray>

#include <atomic>

class PixelBudget;

// Reads every picture the file at `source` holds into a wand of its own, turns each
// upright as its orientation tag says and then by `quarterTurns` clockwise, and has the
// imaging library write them, in order, as the pages of a PDF at `part`, none larger
// than PDF readers accept. The pictures' pixel bytes are reserved in
// `budget` while they are held. Once `cancelled` (when given) is set, the library
// gives up reading or writing and the outcome does not count. Safe to call from
// several threads at once; shows nothing itself.
SlotOutcome WriteLibraryPdfPages(const QByteArray& source, const QByteArray& part, PixelBudget& budget,
                                 int quarterTurns = 0, const std::atomic<bool>* cancelled = nullptr);
