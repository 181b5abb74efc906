/*
 * Computes synthetic pictures from pixel positions and a seed, and has ImageMagick encode them
 * under the format their file name's extension asks for. WriteCorpus only collects jobs; RunAll
 * then shares them among threads. Inside a job a pixel function returns packed RGB rows,
 * AppendPicture turns them into an image of a wand, and a writer sets the options and saves it.
 * Jobs share no wand and no path, so they need no lock and may finish in any order.
 */
#include "Corpus.h"

#include "MagickHandles.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kPhotos = 120;
constexpr int kScreenshots = 30;
constexpr int kScanPages = 12;
// Counted once for each of BMP, GIF and PNG: the whole corpus is 120 + 30 + 1 + 3 * 40 = 271 jobs.
constexpr int kLibraryPictures = 40;

// A cheap, fixed hash: the same pixel of the same picture always gets the same grain.
std::uint32_t Grain(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    // Unsigned arithmetic wraps, so large products are well defined and equal on every platform
    // with 32-bit arithmetic.
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    // The shifts carry high bits down, because the callers take their noise from the low ones (&
    // 0xff, & 15, % 3).
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

unsigned char Clamp(double value)
{
    // Limited before it is rounded, so the cast cannot wrap: -5.0 becomes 0 and not 251.
    return static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

// Smooth light and colour with fine grain and some sharp edges, so that its JPEG is
// about as big as a phone camera's.
std::vector<unsigned char> PhotoPixels(int width, int height, int seed)
{
    // The cast makes the whole product size_t. A photograph of 4000 x 3000 takes 36,000,000 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    const double a = 3.0 + seed % 7;
    const double b = 2.0 + seed % 5;
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const std::uint32_t grain = Grain(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                              static_cast<std::uint32_t>(seed));
            // The low byte, 0 to 255, becomes -5.0 to +5.0, so the grain leaves the mean
            // brightness about where it was.
            const double noise = static_cast<double>(grain & 0xff) / 255.0 * 10.0 - 5.0;
            // Integer division makes cells, and the parity of their sum a checkerboard with sharp
            // edges. For seed 0 the cells are 17 x 23: x = 17, y = 0 gives 1 and adds 30, while x
            // = 17, y = 23 gives 2 and adds nothing.
            const double stripe = ((x / (17 + seed % 13) + y / (23 + seed % 11)) % 2) * 30.0;
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = Clamp(120 + 90 * std::sin(a * u + seed) + stripe + noise);
            pixel[1] = Clamp(110 + 80 * std::cos(b * v - seed) + noise);
            // Blue is the channel that can leave the byte range: 100 - 70 - 30 - 5 is -5, which
            // Clamp raises to 0.
            pixel[2] = Clamp(100 + 70 * std::sin(a * u * v * 3 + seed) - stripe + noise);
        }
    }
    return pixels;
}

// Flat panels and bands of text-like strokes, as a screen shows them.
std::vector<unsigned char> ScreenPixels(int width, int height, int seed)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool sidebar = x < 260;
            const bool titleBar = y < 40;
            // Every second band of 18 rows holds text, and its first 5 rows stay blank as line
            // spacing, which leaves strokes 13 rows high.
            const bool textRow = (y / 18) % 2 == 0 && (y % 18) > 4;
            // One hash decides a block 2 pixels wide and 3 high, and about one block in three
            // becomes ink.
            const bool ink = textRow
                             && Grain(static_cast<std::uint32_t>(x / 2), static_cast<std::uint32_t>(y / 3),
                                      static_cast<std::uint32_t>(seed))
                                        % 3
                                    == 0;
            // A picture shown on the screen, as in a browser or a viewer.
            const bool shown = x > width / 2 && x < width - 80 && y > 120 && y < height / 2 + 200;
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            if (shown) {
                const std::uint32_t grain = Grain(static_cast<std::uint32_t>(x),
                                                  static_cast<std::uint32_t>(y),
                                                  static_cast<std::uint32_t>(seed));
                // Each channel takes four other bits of the same hash. The sums stay within a byte
                // without Clamp: at most 100 + 89 + 15 = 204 here.
                pixel[0] = static_cast<unsigned char>(100 + (x * 3 + y) % 90 + (grain & 15));
                pixel[1] = static_cast<unsigned char>(80 + (y * 2) % 110 + ((grain >> 4) & 15));
                pixel[2] = static_cast<unsigned char>(60 + (x + seed) % 120 + ((grain >> 8) & 15));
                continue;
            }
            // The order decides where areas overlap: the title bar covers the sidebar, and the
            // sidebar has no ink.
            const int shade = titleBar ? 60 : sidebar ? 225 : ink ? 30 : 250;
            pixel[0] = static_cast<unsigned char>(shade);
            pixel[1] = static_cast<unsigned char>(titleBar ? 90 + seed % 100 : shade);
            pixel[2] = static_cast<unsigned char>(titleBar ? 160 : shade);
        }
    }
    return pixels;
}

// Adds the pixels as the last image of `wand`. ImageMagick copies both the pixels and the image
// added, so the buffer and the small wand made here may go when this returns.
bool AppendPicture(MagickWand* wand, int width, int height, const std::vector<unsigned char>& pixels)
{
    WandPtr picture = NewWand();
    if (MagickConstituteImage(picture.get(), static_cast<size_t>(width), static_cast<size_t>(height), "RGB",
                              CharPixel, pixels.data())
        != MagickTrue)
        return false;
    // An image is added after the current one; moving to the last keeps pages in the order of the
    // calls.
    MagickSetLastIterator(wand);
    return MagickAddImage(wand, picture.get()) == MagickTrue;
}

bool WritePicture(const QString& path, int width, int height, const std::vector<unsigned char>& pixels,
                  int quality)
{
    WandPtr wand = NewWand();
    if (!AppendPicture(wand.get(), width, height, pixels))
        return false;
    // Set after the picture is in, since it applies to the wand's current image. For a PNG the
    // number chooses the compression effort and filter, not a loss of quality.
    MagickSetImageCompressionQuality(wand.get(), static_cast<size_t>(quality));
    return MagickWriteImage(wand.get(), QFile::encodeName(path).constData()) == MagickTrue;
}

bool WriteScan(const QString& path)
{
    WandPtr wand = NewWand();
    for (int page = 0; page < kScanPages; ++page) {
        // Only the wand keeps all the pages; each pixel buffer of 11,220,000 bytes goes before the
        // next is made.
        if (!AppendPicture(wand.get(), 1700, 2200, ScreenPixels(1700, 2200, 500 + page)))
            return false;
    }
    // Scanners store their pages compressed, without loss.
    MagickResetIterator(wand.get());
    // Compression belongs to each image, not to the wand. The reset before puts the iterator ahead
    // of the first image, so this loop does not miss it.
    while (MagickNextImage(wand.get()) == MagickTrue)
        MagickSetImageCompression(wand.get(), LZWCompression);
    MagickResetIterator(wand.get());
    // The last argument joins the images into one file of several pages instead of a file for
    // each.
    return MagickWriteImages(wand.get(), QFile::encodeName(path).constData(), MagickTrue) == MagickTrue;
}

// A screenshot whose white is see-through, as icons and diagrams are saved.
bool WriteTranslucent(const QString& path, int width, int height, int seed)
{
    WandPtr wand = NewWand();
    if (!AppendPicture(wand.get(), width, height, ScreenPixels(width, height, seed)))
        return false;
    const PixelWandPtr white(NewPixelWand());
    PixelSetColor(white.get(), "white");
    MagickSetImageAlphaChannel(wand.get(), SetAlphaChannel);
    MagickTransparentPaintImage(wand.get(), white.get(), 0.0, 0.0, MagickFalse);
    return MagickWriteImage(wand.get(), QFile::encodeName(path).constData()) == MagickTrue;
}

// Runs the jobs on every core, each job once.
bool RunAll(const std::vector<std::function<bool()>>& jobs)
{
    // Each increment hands out an index once, so no two workers run the same job. A worker ends
    // when its index is past the last job.
    std::atomic<size_t> next{0};
    // Goes from true to false only. A failed job does not stop the others, so one bad picture
    // still leaves the rest written.
    std::atomic<bool> ok{true};
    {
        // A jthread joins when destroyed, so the end of this block waits for every worker, and
        // `ok` is read only after that.
        std::vector<std::jthread> workers;
        for (int i = 0; i < QThread::idealThreadCount(); ++i) {
            workers.emplace_back([&] {
                for (size_t job = next++; job < jobs.size(); job = next++) {
                    if (!jobs[job]())
                        ok = false;
                }
            });
        }
    }
    return ok;
}

} // namespace

bool WriteCorpus(const QString& folder)
{
    // The result is not looked at here: a folder that could not be made shows as failed writes
    // below.
    QDir().mkpath(folder);
    const QDir dir(folder);
    std::vector<std::function<bool()>> jobs;
    for (int i = 0; i < kPhotos; ++i) {
        // Padded with zeros, photo001.jpg to photo120.jpg, so that sorting by name keeps the
        // number order.
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0')));
        // Captured by value, because the job runs after `path` and `i` are gone. The pixels are
        // made inside the job, so only the pictures being worked on take memory, not 120 times 36
        // MB.
        jobs.emplace_back([=] { return WritePicture(path, 4000, 3000, PhotoPixels(4000, 3000, i), 92); });
    }
    for (int i = 0; i < kScreenshots; ++i) {
        const QString path = dir.filePath(QStringLiteral("screen%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
        jobs.emplace_back([=] { return WritePicture(path, 1920, 1080, ScreenPixels(1920, 1080, i), 90); });
    }
    jobs.emplace_back([=] { return WriteScan(dir.filePath(QStringLiteral("scan.tiff"))); });
    // Pictures that only the library decodes: uncompressed BMPs, GIFs of 256 colours,
    // PNGs with transparency.
    for (int i = 0; i < kLibraryPictures; ++i) {
        // The seeds start at 100, 200 and 300, with screenshots from 0 and scan pages from 500, so
        // no two calls of ScreenPixels share one. Raising a count past 100 would make them
        // overlap.
        const QString bmp = dir.filePath(QStringLiteral("bitmap%1.bmp").arg(i + 1, 2, 10, QLatin1Char('0')));
        jobs.emplace_back(
            [=] { return WritePicture(bmp, 1600, 1000, ScreenPixels(1600, 1000, 100 + i), 90); });
        const QString gif = dir.filePath(QStringLiteral("palette%1.gif").arg(i + 1, 2, 10, QLatin1Char('0')));
        jobs.emplace_back([=] { return WritePicture(gif, 1024, 768, ScreenPixels(1024, 768, 200 + i), 90); });
        const QString png = dir.filePath(QStringLiteral("alpha%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
        jobs.emplace_back([=] { return WriteTranslucent(png, 1280, 800, 300 + i); });
    }
    if (!RunAll(jobs)) {
        std::fprintf(stderr, "could not write every picture of the corpus into %s\n", qPrintable(folder));
        return false;
    }
    return true;
}
