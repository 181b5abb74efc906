#pragma once

#include "IccProfiles.h"
#include "PassThroughPicture.h"
#include "SplicingOutput.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// A new page of `document` that shows the picture upright: an image whose stream is the
// file's own compressed data (or the data made from it, see PassThroughPicture), read
// from the file only while the document is written into `output` (see SetPictureData),
// placed by the page's content matrix; its colour profile is one of the document's
// `profiles`. That write fails, naming the file, when the file is no longer what it was
// when the picture was examined.
QPDFObjectHandle NewPassThroughPage(QPDF& document, IccProfiles& profiles, const PassThroughPicture& picture,
                                    SplicingOutput& output);
