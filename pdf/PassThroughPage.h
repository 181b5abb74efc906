#pragma once

#include "IccProfiles.h"
#include "PassThroughPicture.h"
#include "SplicingOutput.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <vector>

// Where the pages of one document copy their data, one page at a time, so that one
// buffer serves them all.
using PageDataBuffer = std::vector<unsigned char>;

// A new page of `document` that shows the picture upright: an image whose stream is the
// file's own compressed data, read from the file only while the document is written
// (or the data made from it, see PassThroughPicture): large data on its way through
// `output`, which the document must then be written into, small data into `buffer`. It
// is placed by the page's content matrix; its colour profile is one of the document's
// `profiles`. That write fails, naming the file, when the file is no longer what it was
// when the picture was examined.
QPDFObjectHandle NewPassThroughPage(QPDF& document, IccProfiles& profiles, const PassThroughPicture& picture,
                                    const std::shared_ptr<PageDataBuffer>& buffer, SplicingOutput& output);
