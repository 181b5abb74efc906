#pragma once

#include "BackgroundJob.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

#include "Thumbnail.h"

// The thumbnails of one drop, as the work of `job`: decoded in the background on every
// core (only names the intake accepts are opened, as they would be one at a time, at
// the screens' device pixel ratio `pixelRatio`) and handed over in drop order to
// `next`, for every dropped name in turn, with its thumbnail, or with none for a name
// the intake refuses. A Cancel hands nothing more over and starts no more decoding;
// the work returns once every decoding has ended. A name whose `ready` holds a
// thumbnail (a PDF page drawn later) is handed over with that one, not decoded; `ready`
// may be empty.
using NextThumbnail = std::function<void(int index, const DecodedThumbnail* thumbnail)>;
void HandOverDropThumbnails(BackgroundJob& job, const QList<ThumbnailSource>& dropped,
                            const QList<std::optional<DecodedThumbnail>>& ready, double pixelRatio,
                            const NextThumbnail& next);
