#pragma once

#include "ThumbnailBatch.h"

#include <QByteArray>
#include <QList>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The thumbnails of one drop, decoded in the background on every core (only names the
// intake accepts are opened, as they would be one at a time) and handed over in drop
// order on a thread of the drop's own: `next` for every dropped name in turn, with its
// thumbnail, or with none for a name the intake refuses; then `finished`, with any
// exception that escaped. Cancel hands nothing more over and starts no more decoding;
// `finished` still comes, once every decoding has ended.
class DropThumbnails {
public:
    using Next = std::function<void(int index, const DecodedThumbnail* thumbnail)>;

    using Finished = std::function<void(std::exception_ptr escaped)>;

    DropThumbnails(QList<QByteArray> dropped, Next next, Finished finished);
    // Cancels, then waits for the thread, which has nothing left to do once `finished` is called.
    ~DropThumbnails();
    DropThumbnails(const DropThumbnails&) = delete;
    DropThumbnails& operator=(const DropThumbnails&) = delete;

    void Cancel();

private:
    void Run();
    void HandOver();
    bool Cancelled();

    const QList<QByteArray> dropped;
    const Next next;
    const Finished finished;
    std::mutex mutex;
    bool cancelled = false;
    std::unique_ptr<ThumbnailBatch> batch; // ended on the thread
    std::jthread thread; // last: it starts once everything it uses is there
};
