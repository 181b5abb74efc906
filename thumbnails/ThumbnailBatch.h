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
    ThumbnailBatch(const QList<QByteArray>& paths, double pixelRatio);
    // The same for files or pages of files.
    ThumbnailBatch(QList<ThumbnailSource> sources, double pixelRatio);

    int Count() const { return static_cast<int>(sources_.size()); }
    // Blocks until the thumbnail of sources[index] is decoded.
    const DecodedThumbnail& Wait(int index) { return workers_.Wait(index); }
    // Starts no more decoding; what is being decoded goes on to its end. Any thread.
    void Stop() { workers_.Stop(); }
    // Wait, giving nothing once stopped for a thumbnail not decoded by then.
    const DecodedThumbnail* WaitUnlessStopped(int index) { return workers_.WaitUnlessStopped(index); }

private:
    const QList<ThumbnailSource> sources_;
    PixelBudget budget_;
    const double pixelRatio_;
    ProcessWideLibraryThreads libraryThreads_;
    InOrderWorkers<DecodedThumbnail> workers_; // last: stopped before the budget goes
};
