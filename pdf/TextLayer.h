#pragma once

#include "RecognisedText.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QRectF>

// Lays the picture's text on `page` as invisible text (rendering mode 3) in `font` (see
// GlyphlessFont.h), after the page's own content: each word on its own, filling the
// box the recogniser gave it where the picture lies on the page (`placed`, in points
// from the page's bottom left), running in the text's reading direction; lines in
// reading order, so that text is found, selected and copied as it was read. The page's
// picture and content stay as they are. Text with no words lays nothing.
void AddTextLayer(QPDF& document, QPDFObjectHandle page, QPDFObjectHandle font, const RecognisedText& text,
                  const QRectF& placed);
