#include "TileDrag.h"

#include "ArrangeTiles.h"
#include "AutoScrollBox.h"
#include "PageList.h"
#include "PageMoves.h"
#include "PageView.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The grid as the tiles are arranged in it.
const int kColumnPitch = TileSlot(1).x() - TileSlot(0).x();
const int kRowPitch = TileSlot(3).y() - TileSlot(0).y();
const int kTileLeft = TileSlot(0).x(); // of the first column
constexpr int kTileWidth = 245; // the gap to the next column is the rest of the pitch
// A pointer this near a tile's left or right side is in the gap there: the mark of that
// gap shows, and the page goes into it.
constexpr int kSideBand = 24;
constexpr int kMarkWidth = 4;
// The band along the top and bottom edge of the tile area in which it scrolls by
// itself, and how fast: up to half the band a tick, faster nearer the edge.
constexpr int kScrollBand = 36;
constexpr int kScrollTickMs = 25;

QFrame* NewMark(QWidget* content)
{
    auto* mark = new QFrame(content);
    mark->setObjectName(QStringLiteral("InsertionMark"));
    mark->setAutoFillBackground(true);
    mark->setBackgroundRole(QPalette::Highlight);
    mark->hide();
    return mark;
}

// How far the area scrolls in one tick with the pointer at `at` in its visible part: not
// at all outside the bands along the top and bottom edges, the more the nearer the edge.
int EdgeStep(QPoint at, QSize view)
{
    if (!QRect(QPoint(), view).contains(at))
        return 0;
    if (at.y() < kScrollBand)
        return -((kScrollBand - at.y()) / 2 + 1);
    const int into = at.y() - (view.height() - kScrollBand);
    return into >= 0 ? into / 2 + 1 : 0;
}

QPoint GlobalOf(QEvent* event)
{
    return static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
}

} // namespace

TileDrag::TileDrag(PageList& pages, const PageView& view, QObject* parent)
    : QObject(parent), pages_(pages), view_(view), mark_(NewMark(view.scrollBoxTiles->Content()))
{
    scrolling_.setInterval(kScrollTickMs);
    connect(&scrolling_, &QTimer::timeout, this, &TileDrag::ScrollNearEdge);
}

TileDrag::~TileDrag()
{
    if (state_ == State::Dragging)
        QApplication::restoreOverrideCursor();
}

bool TileDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (state_ == State::Idle)
        return event->type() == QEvent::MouseButtonPress && Press(watched, event);
    return DuringDrag(watched, event);
}

bool TileDrag::Press(QObject* panel, QEvent* event)
{
    // Presses reach the panel only from its picture, frame, number and free area: the
    // buttons take theirs.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !PageOfTile(pages_, panel))
        return false;
    state_ = State::Pressed;
    panel_ = panel;
    pressed_ = pointer_ = GlobalOf(event);
    // Until the release, every mouse and key event of the program passes here first,
    // wherever it is delivered.
    qApp->installEventFilter(this);
    return true;
}

bool TileDrag::DuringDrag(QObject* watched, QEvent* event)
{
    // The window passes each mouse and key event on to a control; it is taken there, so
    // the window's own bookkeeping of the press stays whole.
    if (!watched->isWidgetType()) {
        if (event->type() == QEvent::ApplicationDeactivate)
            Cancel();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        // A release that went elsewhere leaves a move without the button: the drag ends.
        if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
            Finish();
        else if (state_ != State::Cancelled)
            Follow(GlobalOf(event));
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Release();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            Cancel();
        return true; // no button is pressed by the keyboard meanwhile
    default:
        return false;
    }
}

void TileDrag::Follow(QPoint global)
{
    pointer_ = global;
    if (state_ == State::Pressed) {
        if ((global - pressed_).manhattanLength() < QApplication::startDragDistance())
            return;
        state_ = State::Dragging;
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
        scrolling_.start();
    }
    const int gap = GapUnder(global);
    if (gap != target_) {
        QApplication::changeOverrideCursor(gap < 0 ? Qt::ForbiddenCursor : Qt::ClosedHandCursor);
        target_ = gap;
    }
    ShowMark(gap);
}

void TileDrag::Release()
{
    const bool drop = state_ == State::Dragging;
    const QPoint at = pointer_;
    Finish();
    if (!drop)
        return;
    PageEntry* entry = PageOfTile(pages_, panel_);
    const int gap = GapUnder(at);
    if (entry && gap >= 0)
        MovePageTo(pages_, view_, *entry, SlotOfGap(gap));
}

void TileDrag::Cancel()
{
    if (state_ == State::Dragging)
        QApplication::restoreOverrideCursor();
    scrolling_.stop();
    mark_->hide();
    target_ = -1;
    // The button is still held; the rest of this press does nothing.
    state_ = State::Cancelled;
}

void TileDrag::Finish()
{
    Cancel();
    state_ = State::Idle;
    qApp->removeEventFilter(this);
}

void TileDrag::ScrollNearEdge()
{
    const QWidget* viewport = view_.scrollBoxTiles->viewport();
    const int step = EdgeStep(viewport->mapFromGlobal(pointer_), viewport->size());
    if (step != 0)
        view_.scrollBoxTiles->SetPosition(view_.scrollBoxTiles->ScrollPos() + step);
    // The content may have moved under the pointer, by this or by the wheel.
    Follow(pointer_);
}

int TileDrag::GapUnder(QPoint global) const
{
    const QWidget* viewport = view_.scrollBoxTiles->viewport();
    const int count = pages_.PageCount();
    const PageEntry* dragged = PageOfTile(pages_, panel_);
    if (!viewport->rect().contains(viewport->mapFromGlobal(global)) || !dragged)
        return -1;
    const QPoint at = view_.scrollBoxTiles->Content()->mapFromGlobal(global);
    const int row = std::max(0, at.y()) / kRowPitch;
    const int column = std::clamp((at.x() - kTileLeft) / kColumnPitch, 0, 2);
    const int across = at.x() - kTileLeft - column * kColumnPitch;
    if (across < kSideBand)
        return std::min(row * 3 + column, count);
    if (across >= kTileWidth - kSideBand)
        return std::min(row * 3 + column + 1, count);
    // Onto a tile, the page takes its slot: before it when it comes from behind it.
    const int slot = row * 3 + column;
    if (slot >= count)
        return count; // anywhere below the last tile means the last slot
    return slot < dragged->Index ? slot : slot + 1;
}

int TileDrag::SlotOfGap(int gap) const
{
    const PageEntry* dragged = PageOfTile(pages_, panel_);
    return dragged && gap > dragged->Index ? gap - 1 : gap;
}

void TileDrag::ShowMark(int gap)
{
    const PageEntry* dragged = PageOfTile(pages_, panel_);
    if (gap < 0 || !dragged || gap == dragged->Index || gap == dragged->Index + 1) {
        mark_->hide();
        return;
    }
    // A gap at a row's start is also the one at the end of the row before: the mark
    // stands in the row the pointer is in.
    const int row = std::max(0, view_.scrollBoxTiles->Content()->mapFromGlobal(pointer_).y()) / kRowPitch;
    const bool beforeTile = gap == 0 || (gap < pages_.PageCount() && (gap % 3 != 0 || gap / 3 == row));
    const QRect tile = pages_[beforeTile ? gap : gap - 1].PanelTile->geometry();
    const int x = beforeTile ? tile.left() - kMarkWidth : tile.right() + 2;
    const QRect place(x, tile.top(), kMarkWidth, tile.height());
    if (mark_->isVisible() && mark_->geometry() == place)
        return; // the autoscroll's ticks come by often
    mark_->setGeometry(place);
    mark_->raise();
    mark_->show();
}
