#pragma once

#include "SourcePdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <vector>

// The open document behind a SourcePdf, for the join.
class SourcePdf {
public:
    QPDF document;
    std::vector<QPDFPageObjectHelper> pages;
};
