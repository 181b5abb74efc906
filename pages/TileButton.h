#pragma once

#include <QPushButton>

struct PageEntry;

// A tile's push button, carrying the entry it acts on, so a click finds its page
// without searching the list.
class TileButton : public QPushButton {
    Q_OBJECT
public:
    TileButton(const QString& caption, PageEntry* tag, QWidget* parent)
        : QPushButton(caption, parent), Tag(tag)
    {}

    PageEntry* Tag;
};
