#pragma once

#include <QSizeF>

#include <array>

// The size of a picture's page and where its image goes on it, as the imaging
// library's PDF writer makes them, so that a page made without the library matches.

// A picture's size and resolution as the library reads them from its file.
struct PictureResolution {
    double x = 0; // 0: the file says nothing
    double y = 0;
    bool perCentimetre = false;
    // The values have no unit (a PNG's pHYs of unit 0, a JFIF or EXIF resolution of
    // unit "none"): they give the shape of the pixels alone.
    bool unitless = false;
};

// The page, in points, that the library's writer gives a picture of columns x rows
// pixels: 72 points per inch, a picture without a resolution at 72 pixels per inch,
// pixels per centimetre converted to hundredths of a pixel per inch, each side
// rounded to the six significant digits the writer prints. A resolution without a
// unit is no density: such a picture is at 72 pixels per inch along its denser side,
// the other side stretched to the pixels' shape the values give.
QSizeF LibraryPageSize(double columns, double rows, PictureResolution resolution);

// The largest side PDF readers accept, in points.
constexpr double kLargestPageSide = 14400;

// The size scaled down, keeping its shape, so that neither side exceeds
// kLargestPageSide; a size that fits is returned as it is.
QSizeF WithinLargestPage(QSizeF size);

// The smallest side PDF readers accept, in points.
constexpr double kSmallestPageSide = 3;

// The size scaled, keeping its shape, into the sides PDF readers accept: up until its
// shorter side is kSmallestPageSide, down until its longer is kLargestPageSide (which
// wins for a shape too long for both). A size that fits is returned as it is.
QSizeF WithinPageLimits(QSizeF size);

// The page's content matrix (a b c d e f) that draws a picture stored as its EXIF
// orientation (1 to 8; anything else: as stored) says, upright on a page of `page`
// points: turned and mirrored, its data untouched. For orientations 5 to 8 the page is
// the stored picture's size with width and height swapped.
std::array<double, 6> UprightMatrix(int orientation, QSizeF page);

// Whether the orientation turns the picture a quarter, so that its width becomes its
// height.
bool TurnsAQuarter(int orientation);

// The EXIF orientation (1 to 8) that shows a picture stored with `orientation` upright
// and then turned by `quarterTurns` clockwise; anything but 1 to 8 counts as 1.
int TurnedOrientation(int orientation, int quarterTurns);
