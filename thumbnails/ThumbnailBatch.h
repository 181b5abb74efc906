#pragma once

#include "InOrderWorkers.h"
#include "PixelBudget.h"
#include "ProcessWideLibraryThreads.h"
#include "Thumbnail.h"

#include <QByteArray>
#include <QList>

// The thumbnails of one drop, decoded at once on worker threads (at most one per core,
// and no more pictures in memory than the imaging library's memory limit holds), taken
// back in drop order by the user-interface thread, which builds the tiles.
class ThumbnailBatch {
public:
    // The thumbnails are decoded at the screens' device pixel ratio `pixelRatio`.
    ThumbnailBatch(QList<QByteArray> paths, double pixelRatio);

    int Count() const { return static_cast<int>(paths.size()); }
    // Blocks until the thumbnail of paths[index] is decoded.
    const DecodedThumbnail& Wait(int index) { return workers.Wait(index); }
    // Starts no more decoding; what is being decoded goes on to its end. Any thread.
    void Stop() { workers.Stop(); }
    // Wait, giving nothing once stopped for a thumbnail not decoded by then.
    const DecodedThumbnail* WaitUnlessStopped(int index) { return workers.WaitUnlessStopped(index); }

private:
    const QList<QByteArray> paths;
    PixelBudget budget;
    const double pixelRatio;
    ProcessWideLibraryThreads libraryThreads;
    InOrderWorkers<DecodedThumbnail> workers; // last: stopped before the budget goes
};
