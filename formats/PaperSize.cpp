/*
 * Turns a page layout into points: the sheet a picture goes on, the margin, and the rectangle the
 * picture fills. SheetFor picks the sheet from the picture's own size, and its result is what
 * PlacedPicture expects as `sheet`, with the same layout and picture. Two tables pair paper and
 * orientation values with their names and serve the lookups in both directions, so a new value
 * needs its row there. Nothing here keeps state between calls.
 */
#include "PaperSize.h"

#include <algorithm>

namespace {

// An inch is 25.4 mm or 72 points, so A4's 210 mm become about 595.28 points.
constexpr double kPointsPerMillimetre = 72.0 / 25.4;

QSizeF Millimetres(double width, double height)
{
    return {width * kPointsPerMillimetre, height * kPointsPerMillimetre};
}

QSizeF PortraitSheet(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return Millimetres(210, 297);
    case Paper::A5:
        return Millimetres(148, 210);
    case Paper::A3:
        return Millimetres(297, 420);
    case Paper::Letter:
        return {612.0, 792.0};
    case Paper::Legal:
        return {612.0, 1008.0};
    case Paper::Picture:
        break;
    }
    // Paper::Picture has no fixed sheet; SheetFor returns before asking for one.
    return {};
}

struct NamedPaper {
    Paper paper;
    const char* name;
};

constexpr NamedPaper kPaperNames[] = {{Paper::Picture, "picture"}, {Paper::A4, "a4"},
                                      {Paper::A5, "a5"},           {Paper::A3, "a3"},
                                      {Paper::Letter, "letter"},   {Paper::Legal, "legal"}};

struct NamedOrientation {
    SheetOrientation orientation;
    const char* name;
};

constexpr NamedOrientation kOrientationNames[] = {{SheetOrientation::AsPicture, "auto"},
                                                  {SheetOrientation::Portrait, "portrait"},
                                                  {SheetOrientation::Landscape, "landscape"}};

} // namespace

std::optional<Paper> PaperNamed(const QByteArray& name)
{
    // The tables hold lower-case names, so "A4" and "a4" both match.
    const QByteArray lower = name.toLower();
    for (const NamedPaper& named : kPaperNames) {
        if (lower == named.name)
            return named.paper;
    }
    return std::nullopt;
}

QByteArray NameOfPaper(Paper paper)
{
    for (const NamedPaper& named : kPaperNames) {
        if (paper == named.paper)
            return named.name;
    }
    return "picture";
}

std::optional<SheetOrientation> SheetOrientationNamed(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    for (const NamedOrientation& named : kOrientationNames) {
        if (lower == named.name)
            return named.orientation;
    }
    return std::nullopt;
}

QByteArray NameOfSheetOrientation(SheetOrientation orientation)
{
    for (const NamedOrientation& named : kOrientationNames) {
        if (orientation == named.orientation)
            return named.name;
    }
    return "auto";
}

QSizeF SheetFor(const PageLayout& layout, QSizeF picture)
{
    if (layout.paper == Paper::Picture)
        return picture;
    const QSizeF portrait = PortraitSheet(layout.paper);
    switch (layout.orientation) {
    case SheetOrientation::Portrait:
        return portrait;
    case SheetOrientation::Landscape:
        return portrait.transposed();
    case SheetOrientation::AsPicture:
        break;
    }
    // A square picture stays on the portrait sheet, as only a greater width turns it.
    return picture.width() > picture.height() ? portrait.transposed() : portrait;
}

double PaperMargin(const PageLayout& layout)
{
    return std::max(0.0, layout.marginMm) * kPointsPerMillimetre;
}

QRectF PlacedPicture(const PageLayout& layout, QSizeF sheet, QSizeF picture)
{
    // An empty picture would make the scale below divide by zero.
    if (layout.paper == Paper::Picture || picture.isEmpty())
        return {QPointF(0, 0), sheet};
    // A margin that would leave no room is no margin.
    double margin = PaperMargin(layout);
    // On A5, 148 mm wide, a margin of 80 mm becomes 0, which keeps the room positive.
    if (2 * margin >= std::min(sheet.width(), sheet.height()))
        margin = 0;
    const QSizeF room(sheet.width() - 2 * margin, sheet.height() - 2 * margin);
    // The tighter side decides, so the whole picture fits undistorted: 1224 x 792 on a 612 x 792
    // sheet without margin gets min(0.5, 1) = 0.5, becomes 612 x 396 and starts at (0, 198).
    double scale = std::min(room.width() / picture.width(), room.height() / picture.height());
    if (!layout.enlarge)
        scale = std::min(scale, 1.0);
    const QSizeF placed = picture * scale;
    return {QPointF((sheet.width() - placed.width()) / 2, (sheet.height() - placed.height()) / 2), placed};
}

// Only choices that are set replace the layout's values; a set 0 or false counts as well. The
// layout is a copy, so the caller's stays unchanged.
PageLayout LayoutChoices::Over(PageLayout layout) const
{
    layout.paper = paper.value_or(layout.paper);
    layout.marginMm = marginMm.value_or(layout.marginMm);
    layout.orientation = orientation.value_or(layout.orientation);
    layout.enlarge = enlarge.value_or(layout.enlarge);
    return layout;
}
