#include "ThumbnailBatch.h"

#include "ReadErrorText.h"

#include <QThread>

#include <algorithm>

ThumbnailBatch::ThumbnailBatch(QList<QByteArray> pathList, double ratio)
    : paths_(std::move(pathList)), budget_(PixelBudget::LibraryMemoryLimit()), pixelRatio_(ratio),
      libraryThreads_(std::min(QThread::idealThreadCount(), Count())),
      workers_(
          Count(), QThread::idealThreadCount(),
          [this](int index) { return DecodeThumbnail(paths_[index], &budget_, pixelRatio_); },
          [this](int index, const std::string& what) {
              DecodedThumbnail failed;
              failed.errorText = UnexpectedFailureText(paths_[index], what);
              failed.failureText = failed.errorText;
              return failed;
          })
{}
