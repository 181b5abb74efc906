#pragma once

#include "PageList.h"
#include "TextRecognition.h"

#include <QObject>
#include <QStringList>

#include <chrono>

#include <memory>

class QComboBox;
class QWidget;
struct PageView;

// The window's "Text" choice, beside "Page size": "No text", or "Searchable" in one
// language or several of those whose packs are installed (the first offered: the
// user's own where its pack is installed, else English), remembered. While searchable,
// every page's text is read in the background from the moment its tile is there, on
// the cores other work leaves free, as many at once as memory allows; a turned page is
// read again as it now stands, and what was read stays known (undo finds it). A tile
// whose text is in shows a small mark. Off by default.
// Nothing is polled: a new tile, a change in the view's history (a move, a turn, a
// deletion, a drop, undo and redo) and each page read (TextIn) are what it acts on.
class SearchableText : public QObject {
    Q_OBJECT
public:
    // The choice at (x, y) in `window`, at most `width` wide, for the pages of `pages`
    // shown in `view`.
    SearchableText(QWidget* window, const PageList& pages, const PageView& view, int x, int y, int width);
    ~SearchableText() override;

    // What reads the pages' text, for the save; none with "No text".
    TextRecognition* Recognition() const { return recognition_.get(); }
    QComboBox* Choice() const { return choice_; }
    // The most a page may take of its recogniser's processor time, for what is chosen
    // from then on (TextRecognition's own limit until set): a test's seam, to see a page
    // that takes too long.
    static void SetTimeLimit(std::chrono::milliseconds limit);

signals:
    // A page's text is in; emitted on a recogniser's thread, taken on the window's.
    void TextIn(const TextPage& page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Chosen();
    // Wants every page's text and marks the tiles whose text is in.
    void Look();
    // Look once the event loop comes back: a tile is made before its page is listed.
    void LookSoon();
    // Marks the tiles of `page` (its text read by what reads now).
    void MarkRead(const TextPage& page);

    QWidget* const window_;
    const PageList& pages_;
    QComboBox* choice_ = nullptr;
    bool lookPending_ = false;
    std::unique_ptr<TextRecognition> recognition_;
};
