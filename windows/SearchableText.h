#pragma once

#include "PageList.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QComboBox;
class QTimer;
class QWidget;
class TextRecognition;

// The window's "Text" choice, beside "Page size": "No text", or "Searchable" in one
// language or several of those whose packs are installed (the first offered: the
// user's own where its pack is installed, else English), remembered. While searchable,
// every page's text is read in the background from the moment its tile is there, on
// the cores other work leaves free, as many at once as memory allows; a turned page is
// read again as it now stands, and what was read stays known (undo finds it). A tile
// whose text is in shows a small mark. Off by default.
class SearchableText : public QObject {
    Q_OBJECT
public:
    // The choice at (x, y) in `window`, at most `width` wide, for the pages of `pages`.
    SearchableText(QWidget* window, const PageList& pages, int x, int y, int width);
    ~SearchableText() override;

    // What reads the pages' text, for the save; none with "No text".
    TextRecognition* Recognition() const { return recognition_.get(); }
    QComboBox* Choice() const { return choice_; }

private:
    void Chosen();
    // Wants every page's text and marks the tiles whose text is in.
    void Look();

    QWidget* const window_;
    const PageList& pages_;
    QComboBox* choice_ = nullptr;
    QTimer* looking_ = nullptr;
    std::unique_ptr<TextRecognition> recognition_;
};
