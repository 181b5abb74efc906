#include "DropThumbnails.h"

#include "FileExtension.h"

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

DropThumbnails::DropThumbnails(QList<QByteArray> droppedNames, Next next, Finished finished)
    : dropped(std::move(droppedNames)), next(std::move(next)), finished(std::move(finished)),
      batch(std::make_unique<ThumbnailBatch>(Accepted(dropped))), thread([this] { Run(); })
{
}

DropThumbnails::~DropThumbnails()
{
    // Left early (an exception on the way), the drop stops decoding rather than make the
    // user-interface thread wait for every picture.
    Cancel();
}

void DropThumbnails::Cancel()
{
    std::lock_guard lock(mutex);
    cancelled = true;
    if (batch)
        batch->Stop();
}

void DropThumbnails::Run()
{
    std::exception_ptr escaped;
    try {
        HandOver();
    } catch (...) {
        escaped = std::current_exception();
    }
    // The decoding threads end here, not on the user-interface thread.
    std::unique_ptr<ThumbnailBatch> ended;
    {
        std::lock_guard lock(mutex);
        ended = std::move(batch);
    }
    ended.reset();
    finished(escaped);
}

void DropThumbnails::HandOver()
{
    int accepted = 0;
    for (int index = 0; index < dropped.size() && !Cancelled(); ++index) {
        if (!IsAcceptedName(dropped[index])) {
            next(index, nullptr);
            continue;
        }
        const DecodedThumbnail* thumbnail = batch->WaitUnlessStopped(accepted++);
        if (!thumbnail)
            break;
        next(index, thumbnail);
    }
}

bool DropThumbnails::Cancelled()
{
    std::lock_guard lock(mutex);
    return cancelled;
}
