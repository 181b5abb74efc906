/*
 * Assembles a page dictionary around one image and makes it an indirect object of the document;
 * adding it to the page tree is left to the caller.
 */
#include "ImagePage.h"

#include "PdfNumber.h"

using Object = QPDFObjectHandle;

QPDFObjectHandle NewImagePage(QPDF& document, QPDFObjectHandle image, QSizeF size, const std::string& content)
{
    Object images = Object::newDictionary();
    // The content stream must draw the image by this name, as DrawUpright does.
    images.replaceKey("/Im0", image);
    Object resources = Object::newDictionary();
    resources.replaceKey("/XObject", images);

    Object page = Object::newDictionary();
    page.replaceKey("/Type", Object::newName("/Page"));
    page.replaceKey("/MediaBox", Object::newArray({Object::newInteger(0), Object::newInteger(0),
                                                   Object::newReal(PdfNumber(size.width())),
                                                   Object::newReal(PdfNumber(size.height()))}));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", document.newStream(content));
    return document.makeIndirectObject(page);
}
