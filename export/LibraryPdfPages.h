#pragma once

#include "SlotOutcome.h"

#include <QByteArray>

#include <atomic>

class ComposedFrames;
class CoreShare;
class PixelBudget;

// Reads every picture the file at `source` holds into a wand of its own, composes the
// frames of an animation as a viewer shows them, turns each upright as its orientation
// tag says and then by `quarterTurns` clockwise, and makes each the page the library's
// PDF writer would make of it, none larger than PDF readers accept, its pixels
// compressed again without loss (see DecodedPictures.h) and held, in order, in the
// outcome. The pictures of a file of several that stand alone (a TIFF's pages, counted
// by a ping) are each read by themselves, side by side on the cores `cores` has free.
// The pictures' pixel bytes are reserved in `budget` while they are held. Safe to call
// from several threads at once; shows nothing itself. A read in flight gives up once
// `cancelled` says so. With `picture` (from 0), only that picture of the file is read,
// as a page of its own (a TIFF's page split off in the page list); an animation's frame
// is taken from `frames`, which composes each animation once for all the save's slots
// (without it, the file is composed for this frame alone).
SlotOutcome WriteLibraryPdfPages(const QByteArray& source, PixelBudget& budget, int quarterTurns = 0,
                                 CoreShare* cores = nullptr, const std::atomic<bool>* cancelled = nullptr,
                                 int picture = -1, ComposedFrames* frames = nullptr);
