#pragma once

#include "SourceFileInput.h"
#include "SourcePdf.h"

#include <QByteArray>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <memory>
#include <vector>

// The open document behind a SourcePdf, for the join.
class SourcePdf {
public:
    SourcePdf() = default;
    ~SourcePdf();
    SourcePdf(const SourcePdf&) = delete;
    SourcePdf& operator=(const SourcePdf&) = delete;

    // Keeps the file open from now on where few others are, so that its objects are not
    // each read through a file opened again; a great many sources still never run out
    // of file handles.
    void HoldOpen();
    // Once the join has copied its last page: what qpdf read of the document is let go,
    // since pages copied from it need only its file to be written (qpdf's
    // copyForeignObject keeps that).
    void Release();
    bool Released() const { return !document; }
    // Once released, read again from its file for another join (the document written
    // again without a picture that changed meanwhile); false where it no longer opens
    // with the pages it had.
    bool Reopen();

    std::shared_ptr<SourceFileInput> input;
    std::unique_ptr<QPDF> document = std::make_unique<QPDF>();
    std::vector<QPDFPageObjectHelper> pages;
    QByteArray password; // it opened with

private:
    bool heldOpen_ = false;
    std::size_t pageCount_ = 0; // when released
};
