#pragma once

#include "PaperSize.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct DecodedThumbnail;
struct KeptPage;
struct PageEntry;
struct PageView;

// A new entry for the path, meant for slot `index` (the current page count), with its
// tile built in the tile area: a white panel 245 wide holding the framed thumbnail, the
// number index + 1 followed by "." and the buttons "<<", ">>" and "Delete", which call
// the view's handlers with themselves as sender; the view's tile watchers are put on
// the panel as event filters. The tile stands visible at the top-left
// of the visible part of the area until the grid is arranged. An unreadable picture
// leaves a 105 x 105 image marked "Left out"; its error has been shown by then.
std::unique_ptr<PageEntry> NewPageEntry(const QByteArray& path, int index, const PageView& view,
                                        const DecodedThumbnail& thumbnail);

// A new entry for a page that stood in the list before, meant for slot `index`, with a
// new tile built as NewPageEntry builds it from the kept thumbnail, turned as it was. The
// file is not read again and nothing is reported.
std::unique_ptr<PageEntry> RestoredPageEntry(const KeptPage& kept, int index, const PageView& view);

// Sizes the tile's number to its text, in one size at any count, and places it: at the
// top left, or, where it would reach the frame around the picture ("100." beside a
// picture 200 wide), at the start of the button row, the buttons moved right to clear it.
void FitNumber(PageEntry& entry);

// Adds quarter turns (positive: clockwise) to the entry's page, and shows it so at once:
// the thumbnail as decoded, turned, fitted into 200 x 150 again, and the tile laid out
// around it as when it was built. The tile keeps its place in the grid.
void TurnPage(PageEntry& entry, int quarterTurns);

// What the tile tells of its page when the pointer rests on it: the file's name, its
// folder, the picture's size in pixels as the page stands and the page's size on
// `paper`; for a picture that could not be read, that it is left out and why.
QString TileToolTip(const PageEntry& entry, const PageLayout& layout);

// The thumbnail of a PDF page drawn after its tile stood with a plain face
// (thumbnailToCome): shown as the tile stands, turned as the page is by now; a page that
// could not be drawn at all is marked left out, its tip telling why.
void ShowDrawnThumbnail(PageEntry& entry, const DecodedThumbnail& thumbnail);

// Each picture of a whole file of several (a TIFF's pages, an animation's frames), as it
// stands once split off: at the whole page's pixel ratio, with its turns; the file read
// once for them all where its pictures build on each other.
QList<KeptPage> SplitOffPages(const KeptPage& whole);
