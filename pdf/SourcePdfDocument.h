#pragma once

#include "SourceFileInput.h"
#include "SourcePdf.h"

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
    // copyForeignObject keeps that). A source goes into one join only.
    void Release();
    bool Released() const { return !document; }

    std::shared_ptr<SourceFileInput> input;
    std::unique_ptr<QPDF> document = std::make_unique<QPDF>();
    std::vector<QPDFPageObjectHelper> pages;

private:
    bool heldOpen_ = false;
};
