#pragma once

#include "PaperSize.h"

#include <QList>

#include <functional>

class PageHistory;
struct PageEntry;
class ThumbnailsToCome;
class QLabel;
class QObject;
class QPushButton;
namespace platform {
class AutoScrollBox;
} // namespace platform

// The tile buttons' handlers; the main window provides them. The sender is the
// clicked TileButton, whose Tag is the entry it acts on.
class TileClickHandler {
public:
    virtual void UpClick(QObject* sender) = 0;
    virtual void DownClick(QObject* sender) = 0;
    virtual void DelClick(QObject* sender) = 0;

protected:
    ~TileClickHandler() = default;
};

// The main-window controls the page list works with, handed over by the window.
struct PageView {
    platform::AutoScrollBox* scrollBoxTiles = nullptr; // the tile area
    QLabel* labelDropHint = nullptr; // the drop hint
    QPushButton* buttonSaveAsPdf = nullptr; // "Save as PDF"
    TileClickHandler* handlers = nullptr;
    // Put on every new tile's panel as event filters: dragging it, its context menu.
    QList<QObject*> tileWatchers;
    // Where every change made by hand is recorded; none when null.
    PageHistory* history = nullptr;
    // Put on every new tile's buttons and picture as an event filter: the keys that act
    // on its page; none when null.
    QObject* tileKeys = nullptr;
    // Shows "12 pages" after every change of the list; none when null.
    QLabel* labelPageCount = nullptr;
    // How the pages are laid out on their paper, for what a tile tells of its page; the
    // picture's own size when empty.
    std::function<PageLayout()> layout;
    // Opens the page large (a double click on its picture, Space or Enter there); none
    // when empty.
    std::function<void(const PageEntry&)> openLarge;
    // Draws PDF pages' thumbnails after their tiles stand, those in view first; without
    // it, a drop draws every page before its tile.
    ThumbnailsToCome* thumbnailsToCome = nullptr;
};
