#include "ThumbnailBatch.h"

#include <QThread>

ThumbnailBatch::ThumbnailBatch(QList<QByteArray> pathList)
    : paths(std::move(pathList)),
      budget(PixelBudget::LibraryMemoryLimit()),
      workers(static_cast<int>(paths.size()), QThread::idealThreadCount(),
              [this](int index) { return DecodeThumbnail(paths[index], &budget); })
{
}
