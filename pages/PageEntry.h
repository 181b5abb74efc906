#pragma once

#include <QByteArray>

class QFrame;
class QLabel;
class TileButton;

// One picture of the page list. The entry owns its path; its tile's controls belong to
// the tile area and stay there, hidden, once the entry is gone.
struct PageEntry {
    PageEntry(QByteArray filePath, int index) : FilePath(std::move(filePath)), Index(index) {}
    // Hides the tile: a removed page leaves the grid at once.
    ~PageEntry();
    PageEntry(const PageEntry&) = delete;
    PageEntry& operator=(const PageEntry&) = delete;

    QLabel* ImageThumb = nullptr;
    QLabel* LabelNumber = nullptr;
    QFrame* PanelTile = nullptr;
    QFrame* ShapeFrame = nullptr;
    TileButton* ButtonDel = nullptr;
    TileButton* ButtonUp = nullptr;
    TileButton* ButtonDown = nullptr;
    // The path as the file system spells it, byte for byte as dropped.
    QByteArray FilePath;
    // The entry's own slot in the page list, counted from 0.
    int Index;
};
