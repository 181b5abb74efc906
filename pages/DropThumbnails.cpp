/*
 * Passes a drop's thumbnails to `next` in drop order while a batch decodes them in the background.
 * An item that is ready goes straight on, a refused name gives null, and the others wait for their
 * turn in the batch. The loop ends early on a cancel or when the batch returns null.
 */
#include "DropThumbnails.h"

#include "FileNames.h"
#include "ThumbnailBatch.h"

namespace {

bool IsReady(const QList<std::optional<DecodedThumbnail>>& ready, int index)
{
    // `ready` may be shorter than the drop; an index past its end counts as not ready.
    return index < ready.size() && ready[index].has_value();
}

// What the batch decodes: the accepted names that are not ready.
QList<ThumbnailSource> ToDecode(const QList<ThumbnailSource>& dropped,
                                const QList<std::optional<DecodedThumbnail>>& ready)
{
    QList<ThumbnailSource> accepted;
    for (int index = 0; index < dropped.size(); ++index) {
        if (IsAcceptedName(dropped[index].path) && !IsReady(ready, index))
            accepted.append(dropped[index]);
    }
    return accepted;
}

} // namespace

void HandOverDropThumbnails(BackgroundJob& job, const QList<ThumbnailSource>& dropped,
                            const QList<std::optional<DecodedThumbnail>>& ready, double pixelRatio,
                            const NextThumbnail& next)
{
    // Ended here, so the decoding threads end on the job's thread.
    ThumbnailBatch batch(ToDecode(dropped, ready), pixelRatio);
    // The callback refers to `batch`, so `stopper` is declared after it and destroyed before it.
    const BackgroundJob::Stopper stopper = job.WhileRunning([&batch] { batch.Stop(); });
    int accepted = 0;
    for (int index = 0; index < dropped.size() && !job.Cancelled(); ++index) {
        if (IsReady(ready, index)) {
            next(index, &*ready[index]);
            continue;
        }
        if (!IsAcceptedName(dropped[index].path)) {
            next(index, nullptr);
            continue;
        }
        // Counts only what ToDecode kept: of a.jpg, b.txt, c.png with none ready, c.png is number
        // 1, not 2. The tests here and in ToDecode must stay the same.
        const DecodedThumbnail* thumbnail = batch.WaitUnlessStopped(accepted++);
        if (!thumbnail)
            break;
        next(index, thumbnail);
    }
}
