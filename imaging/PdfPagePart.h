#pragma once

#include "PassThroughPicture.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

class PixelBudget;

// What became of one picture file on its way to PDF pages.
struct PdfPagePart {
    enum class Outcome {
        Written,
        // The picture could not be read: it gives no page, the others go on.
        Unreadable,
        // The pages could not be written: the document cannot be complete.
        NotWritten,
    };
    Outcome outcome = Outcome::NotWritten;
    // What the user is to be told about this file, in order, in the library's words.
    QStringList reports;
    // Set when the picture goes into the document as it is; otherwise its pages are
    // the PDF the library wrote.
    std::optional<PassThroughPicture> passThrough;
};

// Reads every picture the file at `source` holds into a wand of its own, turns each
// upright as its orientation tag says and then by `quarterTurns` clockwise, and has the
// imaging library write them, in order, as the pages of a PDF at `part`, none larger
// than PDF readers accept. The pictures' pixel bytes are reserved in
// `budget` while they are held. Safe to call from several threads at once; shows
// nothing itself.
PdfPagePart WritePdfPagePart(const QByteArray& source, const QByteArray& part, PixelBudget& budget,
                             int quarterTurns = 0);
