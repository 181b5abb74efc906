/*
 * Sets up the decoding of a list of pictures by index, every decode sharing one pixel budget; a
 * failure that arrives as text becomes an unread thumbnail carrying a sentence for it.
 */
#include "ThumbnailBatch.h"

#include "ReadErrorText.h"

#include <QThread>

#include <algorithm>

ThumbnailBatch::ThumbnailBatch(QList<QByteArray> pathList)
    : paths(std::move(pathList)),
      budget(PixelBudget::LibraryMemoryLimit()),
      settings(std::min(QThread::idealThreadCount(), Count())),
      workers(Count(), QThread::idealThreadCount(),
              [this](int index) { return DecodeThumbnail(paths[index], &budget); },
              [this](int index, const std::string& what) {
                  return DecodedThumbnail{false, UnexpectedFailureText(paths[index], what), {}, {}};
              })
{
}
