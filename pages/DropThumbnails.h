#pragma once

#include "ThumbnailBatch.h"

#include <QByteArray>
#include <QList>

// The thumbnails of one drop's accepted names, decoded in the background while the
// drop is handled name by name on the user-interface thread. Only names the intake
// accepts are opened, as they would be one at a time.
class DropThumbnails {
public:
    explicit DropThumbnails(const QList<QByteArray>& dropped);

    // The thumbnail of the next accepted name, in drop order; waits for it if need be.
    const DecodedThumbnail& Next();

private:
    ThumbnailBatch batch;
    int next = 0;
};
