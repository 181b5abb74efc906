#pragma once

#include "DecodedPicture.h"
#include "IccProfiles.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// A new page of `document` that shows the decoded picture where it is placed: an
// image of its compressed rows, with a soft mask of its opacity where it has one, in
// its colour profile (one of the document's `profiles`) or the device colour space.
// The picture's data is shared, not copied, and written as it is; data spilled to a
// file is read back only while the document is written, and the write fails, naming
// the file, where it cannot be.
QPDFObjectHandle NewDecodedPage(QPDF& document, IccProfiles& profiles, const DecodedPicture& picture);
