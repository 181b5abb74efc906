#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QSizeF>

#include <string>

// A new page of `document`, `size` points large, that shows one image: `image`, named
// /Im0 in its resources, drawn by `content`.
QPDFObjectHandle NewImagePage(QPDF& document, QPDFObjectHandle image, QSizeF size,
                              const std::string& content);
