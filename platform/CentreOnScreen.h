#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The frame of outer size `frame` centred in `screenArea`: left and top are each half of
// what is left over, raised to the area's own edge when the frame is larger than the area.
QRect CentredFrame(const QRect& screenArea, const QSize& frame);

// Moves the not yet shown top-level `window` so that its frame is centred on the screen of
// `active` (the primary screen when there is none). The frame a window will get is not
// known before it is first shown, so the frame of `active` stands in for it.
void CentreOnScreen(QWidget* window, const QWidget* active);

// The same for a window shown while no other stands to take its frame from: centred at
// once by its own size, and again once the window manager has put its frame around
// it, so that the frame is centred, unless it has been moved meanwhile.
void CentreOnScreenByFrame(QWidget* window);

} // namespace platform
