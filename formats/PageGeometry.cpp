#include "PageGeometry.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The library's writer takes a picture without a resolution at this many pixels per
// inch.
constexpr double kDefaultResolution = 72;

double PixelsPerInch(double resolution, bool perCentimetre)
{
    if (!perCentimetre)
        return resolution;
    return std::floor(100.0 * 2.54 * resolution + 0.5) / 100.0;
}

// As printf's "%g" prints it.
double SixDigits(double value)
{
    return QString::number(value, 'g', 6).toDouble();
}

} // namespace

QSizeF LibraryPageSize(double columns, double rows, PictureResolution resolution)
{
    double x = PixelsPerInch(resolution.x, resolution.perCentimetre);
    double y = PixelsPerInch(resolution.y, resolution.perCentimetre);
    if (resolution.x <= 0 || resolution.y <= 0) {
        x = y = kDefaultResolution;
    } else if (resolution.unitless) {
        // Stretched, never shrunk: no pixel becomes smaller than a point.
        const double denser = std::max(resolution.x, resolution.y);
        x = kDefaultResolution * resolution.x / denser;
        y = kDefaultResolution * resolution.y / denser;
    }
    return {SixDigits(72.0 * columns / x), SixDigits(72.0 * rows / y)};
}

QSizeF WithinLargestPage(QSizeF size)
{
    const double largest = std::max(size.width(), size.height());
    if (largest <= kLargestPageSide)
        return size;
    const double scale = kLargestPageSide / largest;
    return {std::min(kLargestPageSide, size.width() * scale),
            std::min(kLargestPageSide, size.height() * scale)};
}

QSizeF WithinPageLimits(QSizeF size)
{
    const double shorter = std::min(size.width(), size.height());
    if (shorter > 0 && shorter < kSmallestPageSide)
        size *= kSmallestPageSide / shorter;
    return WithinLargestPage(size);
}

bool TurnsAQuarter(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

std::array<double, 6> UprightMatrix(int orientation, QSizeF page)
{
    // The image fills the unit square, its first row at the top; each matrix takes
    // that square to the page so that the stored picture is seen as its tag says.
    const double w = page.width();
    const double h = page.height();
    switch (orientation) {
    case 2:
        return {-w, 0, 0, h, w, 0}; // mirrored left to right
    case 3:
        return {-w, 0, 0, -h, w, h}; // half a turn
    case 4:
        return {w, 0, 0, -h, 0, h}; // mirrored top to bottom
    case 5:
        return {0, -h, -w, 0, w, h}; // mirrored along the diagonal from top left
    case 6:
        return {0, -h, w, 0, 0, h}; // a quarter turn clockwise
    case 7:
        return {0, h, w, 0, 0, 0}; // mirrored along the other diagonal
    case 8:
        return {0, h, -w, 0, w, 0}; // a quarter turn anticlockwise
    default:
        return {w, 0, 0, h, 0, 0};
    }
}

int TurnedOrientation(int orientation, int quarterTurns)
{
    // Each orientation shows the picture mirrored left to right or not, then turned a
    // number of quarters clockwise; a further turn adds to the quarters.
    struct Shown {
        int mirrored;
        int quarters;
    };
    static constexpr std::array<Shown, 8> kShown = {
        {{0, 0}, {1, 0}, {0, 2}, {1, 2}, {1, 3}, {0, 1}, {1, 1}, {0, 3}}};
    const Shown shown = orientation >= 1 && orientation <= 8 ? kShown[static_cast<size_t>(orientation - 1)]
                                                             : kShown[0];
    const int quarters = ((shown.quarters + quarterTurns) % 4 + 4) % 4;
    for (size_t i = 0; i < kShown.size(); ++i) {
        if (kShown[i].mirrored == shown.mirrored && kShown[i].quarters == quarters)
            return static_cast<int>(i) + 1;
    }
    return 1;
}
