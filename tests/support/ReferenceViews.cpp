/*
 * Decodes a picture file by two separate ways, libpng's simplified reader and Qt's own, and paints
 * either result over white. Both views therefore come out opaque and in the same pixel format,
 * ready to be compared. A file that cannot be read gives a null image before any painting.
 */
#include "ReferenceViews.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>

#include <png.h>

#include <cstring>
#include <vector>

namespace {

QImage OnWhite(const QImage& picture)
{
    QImage white(picture.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, picture);
    return white;
}

} // namespace

QImage LibpngView(const QString& path)
{
    png_image image;
    // libpng wants the struct cleared and its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, QFile::encodeName(path).constData()))
        return {};
    // The buffer size and the row stride are worked out from this format, so it is set before
    // them.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // This image only borrows the bytes of `pixels`, which end with the function; the copy below
    // has its own.
    const QImage read(pixels.data(), int(image.width), int(image.height), int(PNG_IMAGE_ROW_STRIDE(image)),
                      QImage::Format_RGBA8888);
    return OnWhite(read.copy());
}

QImage ColourManagedView(const QString& path)
{
    QImage picture(path);
    if (picture.isNull())
        return {};
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (picture.colorSpace().isValid())
        picture.convertToColorSpace(QColorSpace::SRgb);
    return OnWhite(picture);
}
