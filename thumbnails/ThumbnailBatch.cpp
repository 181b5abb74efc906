#include "ThumbnailBatch.h"

#include "ReadErrorText.h"

#include <QThread>

#include <algorithm>

ThumbnailBatch::ThumbnailBatch(QList<QByteArray> pathList, double ratio)
    : paths(std::move(pathList)), budget(PixelBudget::LibraryMemoryLimit()), pixelRatio(ratio),
      libraryThreads(std::min(QThread::idealThreadCount(), Count())),
      workers(
          Count(), QThread::idealThreadCount(),
          [this](int index) { return DecodeThumbnail(paths[index], &budget, pixelRatio); },
          [this](int index, const std::string& what) {
              DecodedThumbnail failed;
              failed.ErrorText = UnexpectedFailureText(paths[index], what);
              return failed;
          })
{}
