#include "ThumbnailBatch.h"

#include "ReadErrorText.h"

#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

// A drop's decoding takes every core for a while; the window's thread, which builds the
// tiles and paints, must still get one the moment it has something to do. Below it,
// and above the text of pages read in the background (10).
constexpr int kDecodingNiceness = 5;

// Once for each of the batch's own threads; the thread that made the batch (which works
// a slot itself only after Stop) keeps its priority.
void LowerThisWorker(std::thread::id maker)
{
    thread_local bool lowered = false;
    if (lowered || std::this_thread::get_id() == maker)
        return;
    lowered = true;
    const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::max(now, kDecodingNiceness));
}

// The pixels as the window's pixmaps hold them, made here rather than on the window's
// thread, where each tile's conversion also took the memory map's lock the decoding
// threads keep busy.
void ToShownFormat(DecodedThumbnail& thumbnail)
{
    if (thumbnail.pixels.isNull() || thumbnail.pixels.format() == QImage::Format_RGB32)
        return;
    const qreal ratio = thumbnail.pixels.devicePixelRatio();
    thumbnail.pixels = thumbnail.pixels.convertToFormat(QImage::Format_RGB32);
    thumbnail.pixels.setDevicePixelRatio(ratio);
}

QList<ThumbnailSource> Files(const QList<QByteArray>& paths)
{
    QList<ThumbnailSource> files;
    files.reserve(paths.size());
    for (const QByteArray& path : paths)
        files.append(ThumbnailSource(path));
    return files;
}

} // namespace

ThumbnailBatch::ThumbnailBatch(const QList<QByteArray>& paths, double ratio)
    : ThumbnailBatch(Files(paths), ratio)
{}

ThumbnailBatch::ThumbnailBatch(QList<ThumbnailSource> sourceList, double ratio)
    : sources_(std::move(sourceList)), budget_(PixelBudget::DefaultCapacity()), pixelRatio_(ratio),
      libraryThreads_(std::min(QThread::idealThreadCount(), Count())),
      workers_(
          Count(), QThread::idealThreadCount(),
          [this, maker = std::this_thread::get_id()](int index) {
              LowerThisWorker(maker);
              DecodedThumbnail thumbnail = DecodeThumbnail(sources_[index], &budget_, pixelRatio_);
              ToShownFormat(thumbnail);
              return thumbnail;
          },
          [this](int index, const std::string& what) {
              DecodedThumbnail failed;
              failed.errorText = UnexpectedFailureText(sources_[index].path, what);
              failed.failureText = failed.errorText;
              return failed;
          })
{}
