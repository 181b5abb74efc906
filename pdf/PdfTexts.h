#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// What the PDF assembly tells the user when it fails, in the user's language; as an
// exception's text, in the local encoding.

// A page's rows written to `file` in the temporary folder that could not be read back.
std::string PageNotReadBackText(const QByteArray& file);

// The picture at `source` that changed between its reading and its copy into the PDF.
std::string PictureChangedText(const QByteArray& source);

// What was wrong with the joined document as it was being put together.
enum class SpliceFault {
    DataNotAtStream,
    DataNotKnown,
    DataLeftOut,
    NoCrossReference,
    CrossReferenceUnexpected,
    TooLargeForCrossReference,
    NoCrossReferenceEnd,
};
std::string SpliceFailureText(SpliceFault fault);
