/*
 * Turns a remembered window place into an opening position and height. ScreensSignature gives the
 * text that PlaceToOpen compares with the remembered one; only on a match is the old position
 * tried against each available area. Otherwise only the height carries over, trimmed by
 * HeightRoom.
 */
#include "WindowPlace.h"

#include <QStringList>

#include <algorithm>

QString ScreensSignature(const QList<QRect>& screens)
{
    QStringList parts;
    // The list's order counts: the same screens listed differently give another text. Two screens
    // may read "0,0,1920x1080 1920,0,1280x1024".
    for (const QRect& screen : screens)
        parts << QStringLiteral("%1,%2,%3x%4")
                     .arg(screen.x())
                     .arg(screen.y())
                     .arg(screen.width())
                     .arg(screen.height());
    return parts.join(u' ');
}

QMargins AssumedFrame()
{
    return QMargins(4, 30, 4, 4);
}

namespace {

// The tallest client area `screen` has room for with the frame around it.
int HeightRoom(const QRect& screen, const QMargins& frame, int height, int minimumHeight)
{
    // The minimum is applied last, so it wins on a screen too short for it. With a 34-pixel frame,
    // 768 leaves 734.
    return std::max(minimumHeight, std::min(height, screen.height() - frame.top() - frame.bottom()));
}

} // namespace

WindowOpening PlaceToOpen(const std::optional<WindowPlace>& remembered, const QList<QRect>& available,
                          const QString& screens, int width, int defaultHeight, int minimumHeight)
{
    const QMargins frame = remembered && !remembered->frame.isNull() ? remembered->frame : AssumedFrame();
    if (remembered && remembered->screens == screens) {
        const int height = std::max(minimumHeight, remembered->height);
        // The frame grows outwards: a client top at 20 under a 30-pixel title bar starts at -10,
        // outside a screen starting at 0.
        const QRect window = QRect(remembered->client, QSize(width, height)).marginsAdded(frame);
        for (const QRect& screen : available) {
            if (screen.contains(window))
                return {remembered->client, height};
        }
    }
    // A first start keeps the height it was given.
    if (!remembered || available.isEmpty())
        return {std::nullopt, defaultHeight};
    return {std::nullopt, HeightRoom(available.first(), frame, remembered->height, minimumHeight)};
}
