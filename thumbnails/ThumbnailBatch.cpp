#include "ThumbnailBatch.h"

#include "ReadErrorText.h"

#include <QThread>

#include <algorithm>

namespace {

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
          [this](int index) { return DecodeThumbnail(sources_[index], &budget_, pixelRatio_); },
          [this](int index, const std::string& what) {
              DecodedThumbnail failed;
              failed.errorText = UnexpectedFailureText(sources_[index].path, what);
              failed.failureText = failed.errorText;
              return failed;
          })
{}
