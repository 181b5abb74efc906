/*
 * Builds a PDF page around a picture's compressed data without decoding it. NewPassThroughPage has
 * NewImage make the image stream, with the filter, decode parameters and colour space that tell a
 * reader how to undo the coding, and DrawUpright write the content that places it. The same
 * document must own the stream and the profiles, since the image refers to both.
 */
#include "PassThroughPage.h"

#include "IccProfiles.h"
#include "ImagePage.h"
#include "PageGeometry.h"
#include "PdfNumber.h"

#include <string>

namespace {

using Object = QPDFObjectHandle;

// The device colour space, or the picture's own profile with it as the alternate.
Object BaseColourSpace(IccProfiles& profiles, const PassThroughPicture& picture)
{
    if (picture.iccProfile.isEmpty())
        return Object::newName(DeviceColourSpace(picture.components));
    // PassThroughOf yields a picture with a profile only if ProfileFits accepted it for this
    // number of components.
    return profiles.ColourSpace(picture.iccProfile, picture.components);
}

// A pixel may name an index past the palette's end, which PNG decoders show black: the
// palette goes on in black up to every index the samples can hold.
QByteArray WholePalette(const PassThroughPicture& picture)
{
    QByteArray palette = picture.palette;
    const qsizetype entries = qsizetype(1) << picture.bitsPerComponent;
    // With 2 bits and three colours, 9 bytes grow to 12, the fourth entry black. A longer palette
    // is left as it is.
    if (palette.size() < 3 * entries)
        palette.append(QByteArray(3 * entries - palette.size(), '\0'));
    return palette;
}

Object ColourSpace(IccProfiles& profiles, const PassThroughPicture& picture)
{
    Object base = BaseColourSpace(profiles, picture);
    if (picture.palette.isEmpty())
        return base;
    const QByteArray palette = WholePalette(picture);
    // The number is the highest index, not the count: 12 bytes of palette give 3.
    return Object::newArray({Object::newName("/Indexed"), base, Object::newInteger(palette.size() / 3 - 1),
                             Object::newString(palette.toStdString())});
}

Object DecodeParameters(const PassThroughPicture& picture)
{
    if (picture.coding == PassThroughPicture::Coding::Jpeg)
        return Object::newNull();
    Object parameters = Object::newDictionary();
    parameters.replaceKey("/Predictor", Object::newInteger(15)); // each row filtered as PNG says
    // Counts samples per pixel in the stream, not colours: an indexed picture has 3 components but
    // stores one index per pixel. A wrong count would make the reader undo the row filters at the
    // wrong distance.
    parameters.replaceKey("/Colors", Object::newInteger(picture.palette.isEmpty() ? picture.components : 1));
    parameters.replaceKey("/BitsPerComponent", Object::newInteger(picture.bitsPerComponent));
    parameters.replaceKey("/Columns", Object::newInteger(picture.width));
    return parameters;
}

Object NewImage(QPDF& document, IccProfiles& profiles, const PassThroughPicture& picture,
                SplicingOutput& output)
{
    Object image = document.newStream();
    const char* filter = picture.coding == PassThroughPicture::Coding::Jpeg ? "/DCTDecode" : "/FlateDecode";
    output.SetPictureData(image, picture, Object::newName(filter), DecodeParameters(picture));
    // The handle shares the stream's own dictionary, so the keys set below land in the image
    // itself.
    Object dictionary = image.getDict();
    dictionary.replaceKey("/Type", Object::newName("/XObject"));
    dictionary.replaceKey("/Subtype", Object::newName("/Image"));
    dictionary.replaceKey("/Width", Object::newInteger(picture.width));
    dictionary.replaceKey("/Height", Object::newInteger(picture.height));
    dictionary.replaceKey("/BitsPerComponent", Object::newInteger(picture.bitsPerComponent));
    dictionary.replaceKey("/ColorSpace", ColourSpace(profiles, picture));
    return image;
}

std::string DrawUpright(const PassThroughPicture& picture)
{
    // The numbers become the operands of `cm`, which maps the image's unit square onto the page.
    // The q and Q around it keep that matrix from affecting content drawn afterwards.
    std::string content = "q";
    for (double number : UprightMatrix(picture.orientation, picture.page)) {
        content += ' ';
        content += PdfNumber(number);
    }
    return content + " cm /Im0 Do Q\n";
}

} // namespace

QPDFObjectHandle NewPassThroughPage(QPDF& document, IccProfiles& profiles, const PassThroughPicture& picture,
                                    SplicingOutput& output)
{
    return NewImagePage(document, NewImage(document, profiles, picture, output), picture.page,
                        DrawUpright(picture));
}
