#pragma once

#include "PassThroughPicture.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// A new page of `document` that shows the picture upright: an image whose stream is the
// file's own compressed data, read from the file only while the document is written,
// placed by the page's content matrix. That write fails, naming the file, when the file
// is no longer what it was when the picture was examined.
QPDFObjectHandle NewPassThroughPage(QPDF& document, const PassThroughPicture& picture);
