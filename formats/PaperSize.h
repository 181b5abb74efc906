#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The paper the pages of a document stand on: each picture's own size, or a sheet of
// A4 or Letter on which every picture is fitted whole and centred within a margin.
enum class Paper { Picture, A4, Letter };

// From a name as the command line and the settings spell it: "picture", "a4" or
// "letter", in any case; nothing for any other.
std::optional<Paper> PaperNamed(const QByteArray& name);
QByteArray NameOfPaper(Paper paper);

// The sheet, in points, for a picture of the size given: portrait, or landscape for a
// picture wider than high. For Paper::Picture, the picture's own size.
QSizeF SheetFor(Paper paper, QSizeF picture);

// The margin kept free on every side of a sheet: 10 mm, in points.
double PaperMargin();

// Where the picture stands on the sheet: as large as fits within the margin, its
// shape kept, centred. For Paper::Picture, the whole sheet.
QRectF PlacedPicture(Paper paper, QSizeF sheet, QSizeF picture);
