#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The paper the pages of a document stand on: each picture's own size, or a sheet of
// a standard size on which every picture is fitted whole and centred within a margin.
enum class Paper { Picture, A4, Letter, A5, A3, Legal };

// Which way a sheet stands: as the picture does (landscape for a picture wider than
// high), or always portrait, or always landscape.
enum class SheetOrientation { AsPicture, Portrait, Landscape };

// How the pages are laid out on their paper. Margin, orientation and enlarging mean
// something on a sheet only: on Paper::Picture the page is the picture.
struct PageLayout {
    // A paper alone lays out as before the other choices came: 10 mm, turned with the
    // picture, enlarged.
    PageLayout(Paper sheetPaper = Paper::Picture) : paper(sheetPaper) {}
    Paper paper;
    double marginMm = 10;
    SheetOrientation orientation = SheetOrientation::AsPicture;
    // A picture smaller than the room within the margin grows to fill it; otherwise it
    // keeps its own size, centred.
    bool enlarge = true;
    bool operator==(const PageLayout&) const = default;
};

// From a name as the command line and the settings spell it: "picture", "a4", "a5",
// "a3", "letter" or "legal", in any case; nothing for any other.
std::optional<Paper> PaperNamed(const QByteArray& name);
QByteArray NameOfPaper(Paper paper);

// From "auto", "portrait" or "landscape", in any case; nothing for any other.
std::optional<SheetOrientation> SheetOrientationNamed(const QByteArray& name);
QByteArray NameOfSheetOrientation(SheetOrientation orientation);

// The margins offered in the window: none, 5, 10 and 20 mm; the command line takes any
// up to the largest.
constexpr double kLargestMarginMm = 50;
constexpr int kMarginChoicesMm[] = {0, 5, 10, 20};

// The sheet, in points, for a picture of the size given, turned as the layout says.
// For Paper::Picture, the picture's own size.
QSizeF SheetFor(const PageLayout& layout, QSizeF picture);

// The margin kept free on every side of a sheet, in points.
double PaperMargin(const PageLayout& layout);

// Where the picture (its size in points) stands on the sheet: as large as fits within
// the margin, its shape kept, centred; no larger than its own size when the layout does
// not enlarge. For Paper::Picture, the whole sheet.
QRectF PlacedPicture(const PageLayout& layout, QSizeF sheet, QSizeF picture);

// The parts of a layout asked for (on the command line), each left as it was when not.
struct LayoutChoices {
    std::optional<Paper> paper;
    std::optional<double> marginMm;
    std::optional<SheetOrientation> orientation;
    std::optional<bool> enlarge;

    bool Any() const { return paper || marginMm || orientation || enlarge; }
    PageLayout Over(PageLayout layout) const;
};
