#include "DropThumbnails.h"

#include "FileNames.h"
#include "ThumbnailBatch.h"

namespace {

QList<ThumbnailSource> Accepted(const QList<ThumbnailSource>& dropped)
{
    QList<ThumbnailSource> accepted;
    for (const ThumbnailSource& item : dropped) {
        if (IsAcceptedName(item.path))
            accepted.append(item);
    }
    return accepted;
}

} // namespace

void HandOverDropThumbnails(BackgroundJob& job, const QList<ThumbnailSource>& dropped, double pixelRatio,
                            const NextThumbnail& next)
{
    // Ended here, so the decoding threads end on the job's thread.
    ThumbnailBatch batch(Accepted(dropped), pixelRatio);
    const BackgroundJob::Stopper stopper = job.WhileRunning([&batch] { batch.Stop(); });
    int accepted = 0;
    for (int index = 0; index < dropped.size() && !job.Cancelled(); ++index) {
        if (!IsAcceptedName(dropped[index].path)) {
            next(index, nullptr);
            continue;
        }
        const DecodedThumbnail* thumbnail = batch.WaitUnlessStopped(accepted++);
        if (!thumbnail)
            break;
        next(index, thumbnail);
    }
}
