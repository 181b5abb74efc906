/*
 * Turns paper names into a Paper and back, and works out in points the sheet for a picture and its
 * rectangle there. The caller gets the sheet from SheetFor and hands it to PlacedPicture, which
 * takes its orientation as given.
 */
#include "PaperSize.h"

#include <algorithm>

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

QSizeF PortraitSheet(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return {210.0 * kPointsPerMillimetre, 297.0 * kPointsPerMillimetre};
    case Paper::Letter:
        return {612.0, 792.0};
    case Paper::Picture:
        break;
    }
    return {};
}

} // namespace

std::optional<Paper> PaperNamed(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    if (lower == "picture")
        return Paper::Picture;
    if (lower == "a4")
        return Paper::A4;
    if (lower == "letter")
        return Paper::Letter;
    return std::nullopt;
}

QByteArray NameOfPaper(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return "a4";
    case Paper::Letter:
        return "letter";
    case Paper::Picture:
        break;
    }
    return "picture";
}

QSizeF SheetFor(Paper paper, QSizeF picture)
{
    if (paper == Paper::Picture)
        return picture;
    const QSizeF portrait = PortraitSheet(paper);
    // Strictly wider, so a square picture stays on a portrait sheet.
    return picture.width() > picture.height() ? portrait.transposed() : portrait;
}

double PaperMargin()
{
    return 10.0 * kPointsPerMillimetre;
}

QRectF PlacedPicture(Paper paper, QSizeF sheet, QSizeF picture)
{
    // An empty picture would lead to a division by zero below.
    if (paper == Paper::Picture || picture.isEmpty())
        return {QPointF(0, 0), sheet};
    const double margin = PaperMargin();
    const QSizeF room(sheet.width() - 2 * margin, sheet.height() - 2 * margin);
    // The tighter side decides, and the scale may exceed 1, so small pictures grow: 400 x 300 on
    // A4 landscape has room for 785.2 x 538.6, giving min(1.963, 1.795) and a picture of 718.1 x
    // 538.6.
    const double scale = std::min(room.width() / picture.width(), room.height() / picture.height());
    const QSizeF placed = picture * scale;
    return {QPointF((sheet.width() - placed.width()) / 2, (sheet.height() - placed.height()) / 2), placed};
}
