#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A PDF document given as a source of pages, open so that its pages can be copied into
// a new document as they are. Only the cross-reference table and the page tree are read
// when it opens; the rest is read when the pages are written. What stands behind it is
// the PDF library's, seen only by the join.
class SourcePdf;

struct OpenedSourcePdf {
    enum class Outcome {
        Opened,
        NeedsPassword, // it opens only with a password, and none was given
        WrongPassword, // the password given does not open it
        Unreadable, // not a PDF document the library can read, even repaired
    };
    Outcome outcome = Outcome::Unreadable;
    std::shared_ptr<SourcePdf> document; // set when opened
    int pageCount = 0;
    bool repaired = false; // it was damaged, and what could be read of it was put right
};

// Opens the document at `path` (file-system bytes), with `password` when it needs one to
// open (a document with only an owner password, which restricts what may be done with
// it, opens without). Reads no other file. Any thread; the document it gives is then used
// by one thread at a time.
OpenedSourcePdf OpenSourcePdf(const QByteArray& path, const QByteArray& password = {});

// One page of a source document as it goes into the joined document: its page `page`
// (from 0), turned by `quarterTurns` clockwise on top of its own turn.
struct SourcePdfPage {
    std::shared_ptr<SourcePdf> document;
    int page = 0;
    int quarterTurns = 0;
};

// The words for each way a source document does not open, naming the file.
QString SourcePdfFailureText(OpenedSourcePdf::Outcome outcome, const QByteArray& path);
// What a repaired document's slot tells.
QString SourcePdfRepairedText(const QByteArray& path);
// A page asked for that the document does not have (it changed since it was dropped).
QString SourcePdfPageMissingText(const QByteArray& path, int page);
