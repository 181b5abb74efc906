/*
 * Decodes the accepted names of a drop ahead, then walks the whole drop in order and waits for
 * each thumbnail in turn.
 */
#include "DropThumbnails.h"

#include "FileNames.h"
#include "ThumbnailBatch.h"

namespace {

QList<QByteArray> Accepted(const QList<QByteArray>& dropped)
{
    QList<QByteArray> accepted;
    for (const QByteArray& path : dropped) {
        if (IsAcceptedName(path))
            accepted.append(path);
    }
    return accepted;
}

} // namespace

void HandOverDropThumbnails(BackgroundJob& job, const QList<QByteArray>& dropped, double pixelRatio,
                            const NextThumbnail& next)
{
    // Ended here, so the decoding threads end on the job's thread.
    ThumbnailBatch batch(Accepted(dropped), pixelRatio);
    // Declared after the batch and so destroyed before it, while the batch its callback refers to
    // still exists.
    const BackgroundJob::Stopper stopper = job.WhileRunning([&batch] { batch.Stop(); });
    int accepted = 0;
    for (int index = 0; index < dropped.size() && !job.Cancelled(); ++index) {
        if (!IsAcceptedName(dropped[index])) {
            next(index, nullptr);
            continue;
        }
        // The batch counts accepted names only: in a.png, b.txt, c.png the last has drop index 2
        // but batch index 1.
        const DecodedThumbnail* thumbnail = batch.WaitUnlessStopped(accepted++);
        if (!thumbnail)
            break;
        next(index, thumbnail);
    }
}
