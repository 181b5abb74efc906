/*
 * Makes test pictures and measures what became of them. Plain pictures are built in a wand one
 * after another and written together; patterned ones are computed as RGB bytes and share WriteRgb
 * for encoding. The PDF helpers open the document afresh on each call, so they see the file as it
 * is on disk at that moment, and the colour helpers compare rendered pages with originals.
 */
#include "BatchFixtures.h"

#include "MagickHandles.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct PixelWandDeleter {
    void operator()(PixelWand* pixel) const { DestroyPixelWand(pixel); }
};
using PixelWandPtr = std::unique_ptr<PixelWand, PixelWandDeleter>;

bool AppendPlain(MagickWand* wand, const FixturePicture& picture)
{
    PixelWandPtr background(NewPixelWand());
    PixelSetColor(background.get(), picture.colour.name().toLatin1().constData());
    // The new picture goes in after the current one, so moving to the last keeps the list's order.
    MagickSetLastIterator(wand);
    return MagickNewImage(wand, static_cast<size_t>(picture.size.width()),
                          static_cast<size_t>(picture.size.height()), background.get())
        == MagickTrue;
}

std::unique_ptr<Poppler::Document> OpenPdf(const QString& path)
{
    return Poppler::Document::load(path);
}

} // namespace

bool WritePictures(const QByteArray& path, const QList<FixturePicture>& pictures)
{
    WandPtr wand = NewWand();
    for (const FixturePicture& picture : pictures) {
        if (!AppendPlain(wand.get(), picture))
            return false;
    }
    MagickResetIterator(wand.get());
    return MagickWriteImages(wand.get(), path.constData(), MagickTrue) == MagickTrue;
}

const QColor kQuarterColours[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};

namespace {

bool WriteRgb(const QByteArray& path, QSize size, const std::vector<unsigned char>& pixels)
{
    WandPtr wand = NewWand();
    if (MagickConstituteImage(wand.get(), static_cast<size_t>(size.width()),
                              static_cast<size_t>(size.height()), "RGB", CharPixel, pixels.data())
        != MagickTrue)
        return false;
    MagickSetImageCompressionQuality(wand.get(), 92);
    return MagickWriteImage(wand.get(), path.constData()) == MagickTrue;
}

} // namespace

bool WriteQuarters(const QByteArray& path, QSize size)
{
    const int width = size.width();
    const int height = size.height();
    // Three bytes a pixel, rows packed without padding, as WriteRgb hands them to the library. The
    // cast comes first so that the product is not computed in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The lower half adds 2 and the right half adds 1. In a 4 x 4 picture, x = 3, y = 1
            // gives 0 + 1, green. With an odd side the middle line falls to the left or top: of 5
            // columns, 0 to 2 are left.
            const QColor colour = kQuarterColours[(y * 2 >= height ? 2 : 0) + (x * 2 >= width ? 1 : 0)];
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = static_cast<unsigned char>(colour.red());
            pixel[1] = static_cast<unsigned char>(colour.green());
            pixel[2] = static_cast<unsigned char>(colour.blue());
        }
    }
    return WriteRgb(path, size, pixels);
}

bool WritePhotoLike(const QByteArray& path, QSize size, int seed)
{
    const int width = size.width();
    const int height = size.height();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    const double phase = seed * 0.7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            // Each wave swings between 0 and 255, so the casts stay within a byte. Red changes
            // only across, green only down, blue along both. With seed 0 the top left pixel is
            // 127, 255, 127.
            pixel[0] = static_cast<unsigned char>(127.5 + 127.5 * std::sin(6.0 * u + phase));
            pixel[1] = static_cast<unsigned char>(127.5 + 127.5 * std::cos(5.0 * v - phase));
            pixel[2] = static_cast<unsigned char>(127.5 + 127.5 * std::sin(4.0 * (u + v) + 2 * phase));
        }
    }
    return WriteRgb(path, size, pixels);
}

int PdfPageCount(const QString& path)
{
    auto document = OpenPdf(path);
    return document ? document->numPages() : -1;
}

QSizeF PdfPageSize(const QString& path, int page)
{
    auto document = OpenPdf(path);
    // Pages count from zero, so a document of 3 pages answers for 0 to 2.
    if (!document || page >= document->numPages())
        return {};
    return document->page(page)->pageSizeF();
}

QImage RenderPdfPage(const QString& path, int page, double dpi)
{
    auto document = OpenPdf(path);
    if (!document || page >= document->numPages())
        return {};
    return document->page(page)->renderToImage(dpi, dpi);
}

int ColourDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

int DifferenceOfMostPixels(const QImage& a, const QImage& b)
{
    // The loops follow the size of a, so b must be no smaller.
    std::vector<int> differences;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differences.push_back(ColourDistance(a.pixelColor(x, y), b.pixelColor(x, y)));
    if (differences.empty())
        return 0;
    // The index stays below the size even for one pixel (95 / 100 is 0). For 200 pixels it is 190,
    // leaving 9 places above it. nth_element puts there the value a full sort would, without
    // sorting the rest.
    const auto percentile = differences.begin() + static_cast<std::ptrdiff_t>(differences.size() * 95 / 100);
    std::nth_element(differences.begin(), percentile, differences.end());
    return *percentile;
}
