/*
 * Builds a page from rows that are already compressed: the colour samples become one image stream,
 * the opacity a second one attached as its soft mask, and a short content string draws the result.
 * The bytes are fetched by a callback when qpdf writes the document, so a spill file has to stay
 * in place until then.
 */
#include "DecodedPage.h"

#include "ImagePage.h"
#include "PdfNumber.h"
#include "PdfTexts.h"

#include <QFile>

#include <qpdf/Pipeline.hh>

#include <stdexcept>

namespace {

using Object = QPDFObjectHandle;

// A reader needs these to undo the row filters, since they fix the row length: 3 colours of 8 bits
// in 100 columns make 300 bytes after the filter type byte.
Object PredictedRows(int colours, int bitsPerComponent, int columns)
{
    Object parameters = Object::newDictionary();
    parameters.replaceKey("/Predictor", Object::newInteger(15)); // each row filtered as PNG says
    parameters.replaceKey("/Colors", Object::newInteger(colours));
    parameters.replaceKey("/BitsPerComponent", Object::newInteger(bitsPerComponent));
    parameters.replaceKey("/Columns", Object::newInteger(columns));
    return parameters;
}

// Compressed rows, in memory or where they were spilled.
struct Rows {
    QByteArray held;
    QByteArray file;
    qint64 offset = 0;
    qint64 length = 0;
};

// An empty file name means that the rows are in memory.
QByteArray Read(const Rows& rows)
{
    if (rows.file.isEmpty())
        return rows.held;
    QFile file(QFile::decodeName(rows.file));
    QByteArray data;
    if (file.open(QIODevice::ReadOnly) && file.seek(rows.offset))
        data = file.read(rows.length);
    // One test covers a failed open, a failed seek and a short read, as each leaves fewer bytes
    // than asked for.
    if (data.size() != rows.length)
        throw std::runtime_error(PageNotReadBackText(rows.file));
    return data;
}

// An image stream of the compressed rows, handed to qpdf only while it writes.
Object NewImage(QPDF& document, const DecodedPicture& picture, const Rows& rows, int colours, int bits,
                Object colourSpace, bool jpeg = false)
{
    // The callback outlives this call, so it takes the rows by value; copying a QByteArray only
    // shares its bytes.
    Object image = document.newStream();
    image.replaceStreamData(
        [rows](Pipeline* pipeline) {
            const QByteArray data = Read(rows);
            pipeline->write(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
            pipeline->finish();
        },
        Object::newName(jpeg ? "/DCTDecode" : "/FlateDecode"),
        jpeg ? Object::newNull() : PredictedRows(colours, bits, picture.width));
    Object dictionary = image.getDict();
    dictionary.replaceKey("/Type", Object::newName("/XObject"));
    dictionary.replaceKey("/Subtype", Object::newName("/Image"));
    dictionary.replaceKey("/Width", Object::newInteger(picture.width));
    dictionary.replaceKey("/Height", Object::newInteger(picture.height));
    dictionary.replaceKey("/BitsPerComponent", Object::newInteger(bits));
    dictionary.replaceKey("/ColorSpace", colourSpace);
    return image;
}

Object ColourSpace(IccProfiles& profiles, const DecodedPicture& picture)
{
    Object base = picture.iccProfile.isEmpty() ? Object::newName(DeviceColourSpace(picture.components))
                                               : profiles.ColourSpace(picture.iccProfile, picture.components);
    if (picture.palette.isEmpty())
        return base;
    // An indexed space names its highest index, not its number of colours: 12 bytes of palette are
    // 4 colours, so 3.
    return Object::newArray({Object::newName("/Indexed"), base,
                             Object::newInteger(picture.palette.size() / 3 - 1),
                             Object::newString(picture.palette.toStdString())});
}

// An image fills the unit square, which the matrix scales to the width and height and then moves
// to the lower left corner.
std::string DrawPlaced(const QRectF& placed)
{
    std::string content = "q";
    for (double number : {placed.width(), 0.0, 0.0, placed.height(), placed.x(), placed.y()}) {
        content += ' ';
        content += PdfNumber(number);
    }
    return content + " cm /Im0 Do Q\n";
}

} // namespace

QPDFObjectHandle NewDecodedPage(QPDF& document, IccProfiles& profiles, const DecodedPicture& picture)
{
    const Rows pixels{picture.pixels, picture.spilledTo, 0, picture.spilledPixels};
    // With a palette each pixel is a single index, while the components still describe the colours
    // that the palette holds.
    Object image = NewImage(document, picture, pixels, picture.palette.isEmpty() ? picture.components : 1,
                            picture.bitsPerComponent, ColourSpace(profiles, picture), picture.jpeg);
    if (picture.Translucent()) {
        // The opacity follows the colour samples in the spill file, so their length is its offset.
        const Rows alpha{picture.alpha, picture.spilledTo, picture.spilledPixels, picture.spilledAlpha};
        image.getDict().replaceKey("/SMask",
                                   NewImage(document, picture, alpha, 1, 8, Object::newName("/DeviceGray")));
    }
    return NewImagePage(document, image, picture.page, DrawPlaced(picture.placed));
}
