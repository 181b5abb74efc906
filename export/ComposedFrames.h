#pragma once

#include "MagickHandles.h"
#include "PageSource.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// The frames of the animations a save has split into pages, composed as a viewer shows
// them. A frame builds on every frame before it, so composing one costs reading and
// composing all up to it: for a split animation of n frames, once per slot, n times the
// whole file. Here a file is composed once for all its slots: the pass that composes it
// for one slot keeps, beside that frame, the frames the save's later slots take from it,
// in slot order, as long as together they take no more than `keptBytes` of pixels. A
// slot whose frame was not kept composes the file again, and keeps the next ones. A
// pass composes the frames one at a time, up to the last it keeps, and holds only those
// it keeps. A frame is let go once its last slot has taken it. The kept frames are not
// counted in the pixel budget: slots waiting there for room must never wait for slots
// that would take them. Safe to use from several threads at once; a pass over a file is
// made by one thread while the others wait for it.
class ComposedFrames {
public:
    ComposedFrames(const QList<PageSource>& sources, std::uint64_t keptBytes);
    ~ComposedFrames();
    ComposedFrames(const ComposedFrames&) = delete;
    ComposedFrames& operator=(const ComposedFrames&) = delete;

    // Which frames a pass composes and hands back, told the file's number of frames and
    // the pixel bytes of one composed frame: the one asked for and those kept for the
    // slots to come, in frame order.
    using Choose = std::function<std::vector<int>(int count, std::uint64_t frameBytes)>;
    // What a pass over a file gives: the frames chosen, composed; or, not `read`, the
    // words of its failure. `damaged`: the library read what it could of a damaged file.
    struct Composed {
        bool read = false;
        std::map<int, WandPtr> frames;
        QString failure;
        bool damaged = false;
    };
    // The frame of the file: `frame` holds it alone (null where the file gave `failure`,
    // or has no such frame: `missing`).
    struct Taken {
        WandPtr frame;
        QString failure;
        bool damaged = false;
        bool missing = false;
    };
    // Frame `frame` (from 0) of the animation at `source`, kept by an earlier pass or
    // composed now by `compose`, which composes the frames its Choose gives.
    Taken Take(const QByteArray& source, int frame, const std::function<Composed(const Choose&)>& compose);
    // How often the file was composed so far.
    int Passes(const QByteArray& source);

private:
    struct File;
    // One slot fewer takes the frame. Under mutex_.
    void TakenOnce(File& file, int frame);
    // The frame, if a pass kept it: moved out when no later slot takes it too. Under mutex_.
    WandPtr TakeKept(File& file, int frame);
    // The frame asked for and, within the bound, those the file's slots still take,
    // nearest slot first; in frame order. Under mutex_.
    std::vector<int> Chosen(const File& file, int frame, int count, std::uint64_t frameBytes) const;

    const std::uint64_t keptBytes_;
    std::uint64_t heldBytes_ = 0; // under mutex_
    std::mutex mutex_; // the files' kept frames and wants
    std::map<QByteArray, std::unique_ptr<File>> files_; // made once, then only looked up
};
