/*
 * Builds a PDF page that shows a picture's coded bytes without decoding them. The page's resources
 * name the image /Im0, and a short content stream draws it through the orientation's matrix. The
 * image's dictionary is filled at once, but its data is copied from the source file only when qpdf
 * asks for the stream, normally while the document is written. The source must stay in place and
 * unchanged until then; CopyData throws when it finds otherwise.
 */
#include "PassThroughPage.h"

#include "PageGeometry.h"

#include <QFile>

#include <qpdf/Pipeline.hh>

#include <algorithm>
#include <stdexcept>

namespace {

using Object = QPDFObjectHandle;

// A number as PDF writes it: plain decimals, no exponent.
std::string PdfNumber(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 6);
    // The decimal point stops this loop: 595.500000 becomes 595.5, while 100.000000 becomes "100."
    // and then 100, keeping the zeros of the whole number.
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text.toStdString();
}

std::string Changed(const QByteArray& source)
{
    return QStringLiteral("The picture changed while it was being saved: %1")
        .arg(QFile::decodeName(source))
        .toLocal8Bit()
        .toStdString();
}

// Copies the picture's data from its file into the pipeline, a piece at a time.
void CopyData(const PassThroughPicture& picture, Pipeline* pipeline)
{
    QFile file(QFile::decodeName(picture.source));
    // The byte ranges were found earlier, so they hold only for a file of the same size and
    // modification time.
    if (!file.open(QIODevice::ReadOnly) || file.size() != picture.fileSize
        || file.fileTime(QFileDevice::FileModificationTime) != picture.modified)
        throw std::runtime_error(Changed(picture.source));
    constexpr qint64 kPiece = 1 << 20;
    for (const PassThroughPicture::ByteRange& range : picture.data) {
        if (!file.seek(range.offset))
            throw std::runtime_error(Changed(picture.source));
        for (qint64 left = range.length; left > 0;) {
            const QByteArray piece = file.read(std::min(left, kPiece));
            // Nothing read with bytes still owed means the file ended early or failed; without the
            // throw the loop would never end.
            if (piece.isEmpty())
                throw std::runtime_error(Changed(picture.source));
            pipeline->write(reinterpret_cast<const unsigned char*>(piece.constData()), size_t(piece.size()));
            left -= piece.size();
        }
    }
    pipeline->finish();
}

const char* DeviceSpace(int components)
{
    // Any count other than 1 or 4 is taken as RGB.
    return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

// The device colour space, or the picture's own profile with it as the alternate.
Object BaseColourSpace(QPDF& document, const PassThroughPicture& picture)
{
    if (picture.iccProfile.isEmpty())
        return Object::newName(DeviceSpace(picture.components));
    Object profile = document.newStream();
    const QByteArray compressed = qCompress(picture.iccProfile).mid(4); // qCompress puts a length first
    profile.replaceStreamData(compressed.toStdString(), Object::newName("/FlateDecode"), Object::newNull());
    Object dictionary = profile.getDict();
    dictionary.replaceKey("/N", Object::newInteger(picture.components));
    dictionary.replaceKey("/Alternate", Object::newName(DeviceSpace(picture.components)));
    return Object::newArray({Object::newName("/ICCBased"), profile});
}

Object ColourSpace(QPDF& document, const PassThroughPicture& picture)
{
    Object base = BaseColourSpace(document, picture);
    if (picture.palette.isEmpty())
        return base;
    // PDF wants the highest index, not the number of entries: a palette of 48 bytes has 16 colours
    // and gives 15.
    return Object::newArray({Object::newName("/Indexed"), base, Object::newInteger(picture.palette.size() / 3 - 1),
                             Object::newString(picture.palette.toStdString())});
}

Object DecodeParameters(const PassThroughPicture& picture)
{
    if (picture.coding == PassThroughPicture::Coding::Jpeg)
        return Object::newNull();
    Object parameters = Object::newDictionary();
    parameters.replaceKey("/Predictor", Object::newInteger(15)); // each row filtered as PNG says
    // With a palette each pixel is a single index, whatever the base space holds. Readers work out
    // the row length from these entries: 100 columns of 3 samples at 8 bits make 300 bytes after
    // the filter byte.
    parameters.replaceKey("/Colors", Object::newInteger(picture.palette.isEmpty() ? picture.components : 1));
    parameters.replaceKey("/BitsPerComponent", Object::newInteger(picture.bitsPerComponent));
    parameters.replaceKey("/Columns", Object::newInteger(picture.width));
    return parameters;
}

Object NewImage(QPDF& document, const PassThroughPicture& picture)
{
    Object image = document.newStream();
    const char* filter = picture.coding == PassThroughPicture::Coding::Jpeg ? "/DCTDecode" : "/FlateDecode";
    // The picture is captured by value because the callback runs later, when the caller's own may
    // be gone.
    image.replaceStreamData([picture](Pipeline* pipeline) { CopyData(picture, pipeline); },
                            Object::newName(filter), DecodeParameters(picture));
    Object dictionary = image.getDict();
    dictionary.replaceKey("/Type", Object::newName("/XObject"));
    dictionary.replaceKey("/Subtype", Object::newName("/Image"));
    dictionary.replaceKey("/Width", Object::newInteger(picture.width));
    dictionary.replaceKey("/Height", Object::newInteger(picture.height));
    dictionary.replaceKey("/BitsPerComponent", Object::newInteger(picture.bitsPerComponent));
    dictionary.replaceKey("/ColorSpace", ColourSpace(document, picture));
    // Each pair turns one ink's range round, so a stored 0 is drawn as full ink and 255 as none.
    if (picture.invertedCmyk)
        dictionary.replaceKey("/Decode", Object::parse("[1 0 1 0 1 0 1 0]"));
    return image;
}

std::string DrawUpright(const PassThroughPicture& picture)
{
    std::string content = "q";
    // PDF draws an image into a unit square, so this matrix alone gives it its size, place and
    // turn; q and Q keep the change to this drawing.
    for (double number : UprightMatrix(picture.orientation, picture.page))
        content += " " + PdfNumber(number);
    return content + " cm /Im0 Do Q\n";
}

} // namespace

// The returned page belongs to the document as an indirect object but is not yet in its page tree.
QPDFObjectHandle NewPassThroughPage(QPDF& document, const PassThroughPicture& picture)
{
    Object resources = Object::newDictionary();
    Object images = Object::newDictionary();
    images.replaceKey("/Im0", NewImage(document, picture));
    resources.replaceKey("/XObject", images);

    Object page = Object::newDictionary();
    page.replaceKey("/Type", Object::newName("/Page"));
    // The size goes through the same rounding as the matrix, so that box and picture agree.
    page.replaceKey("/MediaBox", Object::newArray({Object::newInteger(0), Object::newInteger(0),
                                                   Object::newReal(PdfNumber(picture.page.width())),
                                                   Object::newReal(PdfNumber(picture.page.height()))}));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", document.newStream(DrawUpright(picture)));
    return document.makeIndirectObject(page);
}
