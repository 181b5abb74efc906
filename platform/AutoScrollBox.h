#pragma once

#include <QHash>
#include <QScrollArea>

namespace platform {

// A vertically scrolling area whose range follows its content. Children are placed on
// Content() in content coordinates; the content height is the lowest bottom edge of the
// visible (not hidden) children, with no margin, recomputed whenever a child is shown,
// hidden, moved or resized. The vertical bar shows only while the content is taller than
// the area and tracks while dragged; there is never a horizontal bar. The area does not
// scroll on the wheel by itself: wheel events go on to the window.
class AutoScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit AutoScrollBox(QWidget* parent = nullptr);

    QWidget* Content() const { return content_; }

    // Pixels by which the content is scrolled up; 0 while it all fits.
    int ScrollPos() const;
    // The content height as measured from the visible children.
    int Range() const { return range_; }
    // Sets the position, kept between 0 and Range() minus the visible height.
    void SetPosition(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Measures every child again.
    void UpdateRange();
    // After one child was shown, hidden, moved or resized: a child that reaches lower
    // only grows the range, and only one that was the lowest needs every child measured
    // again, so a tile area of thousands of tiles takes a new one at the cost of one.
    void ChildChanged(QWidget* child);
    // The content's height and the bar's range for range_.
    void ApplyRange();

    QWidget* content_;
    int range_ = 0;
    // Each visible child's bottom edge as last measured, plus one.
    QHash<const QObject*, int> bottoms_;
};

} // namespace platform
