#pragma once

#include "DecodedPicture.h"
#include "PassThroughPicture.h"
#include "SourcePdf.h"

#include <QList>

#include <QStringList>

#include <optional>

// What became of one slot of a save (one picture file) on its way to the document.
struct SlotOutcome {
    enum class Outcome {
        Written,
        // The picture could not be read, or the library could not make its pages of it
        // (as for a picture it has no memory for): it gives no page, the others go on.
        Unreadable,
        // The pages could not be written in the temporary folder: the document cannot
        // be complete.
        NotWritten,
    };
    Outcome outcome = Outcome::NotWritten;
    // What the user is to be told about this file, in order, in the library's words.
    QStringList reports;
    // Set when the picture goes into the document as it is; otherwise its pages are
    // the pictures the library decoded, in order.
    std::optional<PassThroughPicture> passThrough;
    QList<DecodedPicture> decoded;
    // For a PDF document: its pages that go in, copied as they are.
    QList<SourcePdfPage> pdfPages;
};

// The pages a written slot gives.
inline int PagesOf(const SlotOutcome& outcome)
{
    return outcome.passThrough ? 1 : int(outcome.decoded.size() + outcome.pdfPages.size());
}
