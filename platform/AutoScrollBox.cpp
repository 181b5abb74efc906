#include "AutoScrollBox.h"

#include <QChildEvent>
#include <QScrollBar>
#include <QThreadPool>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Qt's painting splits a tall fill (the bar, the tiles' faces) over its global thread
// pool and waits for it. Its threads were made in a drop's first paint of the bar, each
// a stack mapped while the decoding threads keep the memory map's lock busy: the window
// stood still for up to 180 ms. They are made now, one each, and kept.
void KeepPaintingThreads()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(-1);
        struct Arrivals {
            std::mutex mutex;
            std::condition_variable all;
            int count = 0;
        };
        const int threads = pool->maxThreadCount();
        auto arrivals = std::make_shared<Arrivals>();
        // Each waits for the others (a while at most), so none is taken twice.
        for (int i = 0; i < threads; ++i)
            pool->start([arrivals, threads] {
                std::unique_lock lock(arrivals->mutex);
                if (++arrivals->count == threads)
                    arrivals->all.notify_all();
                arrivals->all.wait_for(lock, std::chrono::milliseconds(250),
                                       [&] { return arrivals->count >= threads; });
            });
    });
}

} // namespace

AutoScrollBox::AutoScrollBox(QWidget* parent) : QScrollArea(parent), content_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    verticalScrollBar()->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
    content_->setObjectName(QStringLiteral("content"));
    content_->installEventFilter(this);
    setWidget(content_);
    UpdateRange();
    KeepPaintingThreads();
}

int AutoScrollBox::ScrollPos() const
{
    // The bar is 0 whenever it is not needed; its visibility follows only at the next
    // layout pass, so it is not asked.
    return verticalScrollBar()->value();
}

void AutoScrollBox::SetPosition(int position)
{
    verticalScrollBar()->setValue(position);
}

bool AutoScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar()) {
        // The bar would scroll by its own step; the window decides what a wheel does.
        if (event->type() == QEvent::Wheel) {
            event->ignore();
            return true;
        }
        return QScrollArea::eventFilter(watched, event);
    }
    if (watched == content_) {
        if (event->type() == QEvent::ChildAdded) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::ChildRemoved) {
            bottoms_.remove(static_cast<QChildEvent*>(event)->child());
            UpdateRange();
        }
        // The scroll area follows the content's size from here: the bar's range.
        return QScrollArea::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched->isWidgetType())
            ChildChanged(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return false;
}

void AutoScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateRange();
}

void AutoScrollBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void AutoScrollBox::UpdateRange()
{
    int bottom = 0;
    bottoms_.clear();
    for (QObject* object : content_->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isHidden()) {
            const int its = child->geometry().bottom() + 1;
            bottoms_.insert(child, its);
            bottom = std::max(bottom, its);
        }
    }
    range_ = bottom;
    ApplyRange();
}

void AutoScrollBox::ChildChanged(QWidget* child)
{
    const int now = child->isHidden() ? 0 : child->geometry().bottom() + 1;
    const int before = bottoms_.value(child, 0);
    if (now > 0)
        bottoms_.insert(child, now);
    else
        bottoms_.remove(child);
    if (now > range_) {
        range_ = now;
        ApplyRange();
    } else if (before >= range_ && before > now) {
        UpdateRange(); // it was the lowest
    }
}

void AutoScrollBox::ApplyRange()
{
    const int bottom = range_;
    // The content widget never gets smaller than the view, so the whole area takes drops
    // and paints; the bar's range is what lies beyond the view.
    const QSize view = viewport()->size();
    content_->resize(view.width(), std::max(bottom, view.height()));
    // The scroll area would settle its bar only on its next layout pass; the range must
    // hold at once, so a position set right after a change is clamped to the new end.
    verticalScrollBar()->setRange(0, std::max(0, bottom - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

} // namespace platform
