/*
 * Compares thumbnails decoded at reduced size with ones made from the whole picture, first photo
 * by photo and then over the entire list. Every measure runs its work as an action inside
 * Milliseconds and goes out through Print, with Median folding the single-photo times into one
 * figure. The pictures are thrown away: only the time they took is kept.
 */
#include "ThumbnailTimes.h"

#include "MagickHandles.h"
#include "MainWindow.h"
#include "Thumbnail.h"
#include "ThumbnailBatch.h"
#include "ThumbnailFit.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The thumbnail as it was first made: the whole picture decoded, then Lanczos to the fit.
QImage FullSizeThumbnail(const QByteArray& path)
{
    WandPtr wand = NewWand();
    if (MagickReadImage(wand.get(), path.constData()) != MagickTrue)
        return {};
    const QSize fit = FitThumbnail(static_cast<qint64>(MagickGetImageWidth(wand.get())),
                                   static_cast<qint64>(MagickGetImageHeight(wand.get())));
    const int w = fit.width();
    const int h = fit.height();
    MagickResizeImage(wand.get(), static_cast<size_t>(w), static_cast<size_t>(h), LanczosFilter, 1.0);
    QImage image(w, h, QImage::Format_RGB888);
    // One row at a time, because QImage pads each scan line to a multiple of four bytes: a width
    // of 5 has 15 bytes of RGB in a line of 16.
    for (int y = 0; y < h; ++y)
        MagickExportImagePixels(wand.get(), 0, y, static_cast<size_t>(w), 1, "RGB", CharPixel,
                                image.scanLine(y));
    return image;
}

double Milliseconds(const std::function<void()>& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy. An even count gives the upper of the two middle values: of four, index 2,
// the third smallest.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void Print(const char* name, double milliseconds)
{
    std::printf("%s\t%.1f\n", name, milliseconds);
    std::fflush(stdout);
}

} // namespace

void PrintThumbnailTimes(const QList<QByteArray>& photos)
{
    std::vector<double> reduced;
    std::vector<double> full;
    for (const QByteArray& photo : photos.mid(0, 9)) {
        reduced.push_back(Milliseconds([&] { DecodeThumbnail(photo); }));
        full.push_back(Milliseconds([&] { FullSizeThumbnail(photo); }));
    }
    Print("thumbnail-reduced", Median(reduced));
    Print("thumbnail-full", Median(full));

    Print("drop-ours", Milliseconds([&] {
              // Made inside the timing, so its start counts too; waiting for every index ends the
              // measure only when the slowest thumbnail is in.
              ThumbnailBatch batch(photos, 1.0);
              for (int i = 0; i < batch.Count(); ++i)
                  batch.Wait(i);
          }));
    // The same drop on the real main window, tiles built and the grid arranged.
    MainWindow window;
    // Built and shown before the clock starts, so that only the drop is timed.
    window.show();
    Print("drop-window-ours", Milliseconds([&] {
              window.WMDropFiles(photos);
              QCoreApplication::processEvents();
          }));
    Print("drop-full-one-at-a-time", Milliseconds([&] {
              for (const QByteArray& photo : photos)
                  FullSizeThumbnail(photo);
          }));
}
