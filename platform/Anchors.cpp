/*
 * Records a control's gaps to its parent's right and bottom edges once, then reapplies them
 * whenever the parent is resized. SetAnchors creates a keeper that filters the parent's events;
 * Follow runs Place for each direction in turn and sets the combined geometry once.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

// One edge-keeper per anchored control, owned by the control.
class AnchorKeeper : public QObject {
public:
    // The control must already have its parent and its intended geometry, because the gaps are
    // measured here and not again.
    AnchorKeeper(QWidget* control, Anchors anchors) : QObject(control), control_(control), anchors_(anchors)
    {
        const QRect g = control->geometry();
        const QSize p = control->parentWidget()->size();
        rightGap_ = p.width() - (g.x() + g.width());
        bottomGap_ = p.height() - (g.y() + g.height());
        control->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            Follow();
        // The event is only observed, so the parent still handles its own resize.
        return false;
    }

private:
    void Follow()
    {
        const QSize p = control_->parentWidget()->size();
        QRect g = control_->geometry();
        Place(g, p.width(), rightGap_, Anchor::Left, Anchor::Right, true);
        Place(g, p.height(), bottomGap_, Anchor::Top, Anchor::Bottom, false);
        control_->setGeometry(g);
    }

    void Place(QRect& g, int parentSize, int farGap, Anchor nearEdge, Anchor farEdge, bool horizontal) const
    {
        if (!anchors_.testFlag(farEdge))
            return;
        const int start = horizontal ? g.x() : g.y();
        const int size = horizontal ? g.width() : g.height();
        const int farEnd = parentSize - farGap;
        // With a control at 300, 80 wide, in a parent of 400, the gap is 20. When the parent grows
        // to 500, the far end is 480: far edge alone gives start 400, size 80; both edges give
        // start 300, size 180.
        const int newStart = anchors_.testFlag(nearEdge) ? start : farEnd - size;
        const int newSize = farEnd - newStart;
        if (horizontal)
            g = QRect(newStart, g.y(), newSize, g.height());
        else
            g = QRect(g.x(), newStart, g.width(), newSize);
    }

    QWidget* control_;
    Anchors anchors_;
    int rightGap_;
    int bottomGap_;
};

} // namespace

void SetAnchors(QWidget* control, Anchors anchors)
{
    new AnchorKeeper(control, anchors);
}

} // namespace platform
