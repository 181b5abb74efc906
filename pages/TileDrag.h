#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class PageList;
class QFrame;
struct PageView;

// Moves a page by dragging its tile over the grid with the mouse. A left press on a
// tile's picture or free panel area, moved further than the platform's drag distance,
// starts the drag; the tile's buttons keep their presses, so a drag begun on one stays
// a click. While it lasts, an insertion mark in a gap between the tiles shows where the
// page will go: into the gap under the pointer, or the one at the side of a tile it is
// near; onto the middle of a tile, into that tile's slot (anywhere below the last tile
// means the last slot), so before that tile when the page comes from behind it, after
// it otherwise. Releasing there moves the page; near the top or bottom edge of the tile
// area the area scrolls by itself. Escape, a release outside the tile area or the
// window losing the focus cancels. No drag-and-drop data is made, so a file drop never
// meets this code and a tile drag is never taken for a drop of files.
// Put on every tile panel as its event filter (PageView::TileWatchers).
class TileDrag : public QObject {
public:
    TileDrag(PageList& pages, const PageView& view, QObject* parent);
    ~TileDrag() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Idle, Pressed, Dragging, Cancelled };

    bool Press(QObject* panel, QEvent* event);
    bool DuringDrag(QObject* watched, QEvent* event);
    void Follow(QPoint global);
    void Release();
    void Cancel();
    void Finish();
    void ScrollNearEdge();
    int GapUnder(QPoint global) const;
    int SlotOfGap(int gap) const;
    void ShowMark(int gap);

    PageList& pages_;
    const PageView& view_;
    State state_ = State::Idle;
    QPointer<QObject> panel_; // the dragged tile's
    QPoint pressed_; // global
    QPoint pointer_; // global, the latest
    int target_ = -1; // the gap the page goes into, -1 outside the area
    QFrame* mark_;
    QTimer scrolling_;
};
