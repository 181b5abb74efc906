#pragma once

#include "SourceFileInput.h"
#include "SourcePdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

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

    std::shared_ptr<SourceFileInput> input;
    QPDF document;
    std::vector<QPDFPageObjectHelper> pages;

private:
    bool heldOpen_ = false;
};
