/*
 * Serves composed animation frames to a save's slots from a store that earlier passes filled. The
 * constructor lists the frames each file's slots will want; Take looks in the store, waits for its
 * turn on the file, looks again, and only then runs the caller's compose, whose Choose picks what
 * to keep. A file's composing lock is taken before mutex_, never while holding it, and mutex_ is
 * not held through a pass, so slots of other files can go on.
 */
#include "ComposedFrames.h"

#include "FileNames.h"
#include "PixelBudget.h"

#include <algorithm>
#include <deque>
#include <optional>

struct ComposedFrames::File {
    std::mutex composing; // one pass at a time
    // Under the object's mutex: the frames its slots have still to take, in slot order;
    // those kept, each with its pixel bytes; whether its read was of a damaged file.
    std::deque<int> wanted;
    std::map<int, std::pair<WandPtr, std::uint64_t>> kept;
    bool damaged = false;
    std::optional<QString> failure; // the same file fails the same way every pass
    int passes = 0;
};

ComposedFrames::ComposedFrames(const QList<PageSource>& sources, std::uint64_t keptBytes)
    : keptBytes_(keptBytes)
{
    for (const PageSource& source : sources) {
        if (source.page < 0 || IsPdfName(source.path))
            continue;
        std::unique_ptr<File>& file = files_[source.path];
        if (!file)
            file = std::make_unique<File>();
        // Repeats stay in the list: slots showing frames 0, 1 and 0 give 0, 1, 0, so frame 0 is
        // still wanted after its first taking.
        file->wanted.push_back(source.page);
    }
}

ComposedFrames::~ComposedFrames() = default;

void ComposedFrames::TakenOnce(File& file, int frame)
{
    const auto want = std::find(file.wanted.begin(), file.wanted.end(), frame);
    if (want != file.wanted.end())
        file.wanted.erase(want);
}

WandPtr ComposedFrames::TakeKept(File& file, int frame)
{
    const auto kept = file.kept.find(frame);
    if (kept == file.kept.end())
        return {};
    // This slot's own want goes first, so that a match in the search below belongs to another
    // slot.
    TakenOnce(file, frame);
    if (std::find(file.wanted.begin(), file.wanted.end(), frame) != file.wanted.end())
        return WandPtr(CloneMagickWand(kept->second.first.get())); // another slot takes it too
    WandPtr taken = std::move(kept->second.first);
    // Only moving a frame out frees room; after a clone the original is still held and counted.
    heldBytes_ -= kept->second.second;
    file.kept.erase(kept);
    return taken;
}

std::vector<int> ComposedFrames::Chosen(const File& file, int frame, int count,
                                        std::uint64_t frameBytes) const
{
    std::vector<int> chosen;
    if (frame < count)
        chosen.push_back(frame);
    // Starts from what all files hold together. With 100 allowed, 40 held and 30 a frame, two more
    // are chosen (70, then 100) and a third, at 130, ends the loop. The frame asked for is not
    // counted here, so it is composed even when there is no room to keep others.
    std::uint64_t held = heldBytes_;
    for (const int wanted : file.wanted) {
        if (wanted >= count || file.kept.contains(wanted)
            || std::find(chosen.begin(), chosen.end(), wanted) != chosen.end())
            continue;
        // The nearest slots first: a later one composes the file again rather than the
        // pass holding more than the bound.
        if (held + frameBytes > keptBytes_)
            break;
        held += frameBytes;
        chosen.push_back(wanted);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

ComposedFrames::Taken ComposedFrames::Take(const QByteArray& source, int frame,
                                           const std::function<Composed(const Choose&)>& compose)
{
    // Needs no lock, since the map's entries do not change after the constructor.
    const auto found = files_.find(source);
    File* file = found == files_.end() ? nullptr : found->second.get();
    Taken taken;
    std::unique_lock<std::mutex> composing;
    if (file) {
        {
            const std::lock_guard lock(mutex_);
            taken.damaged = file->damaged;
            if ((taken.frame = TakeKept(*file, frame)))
                return taken;
        }
        // Held until Take returns, so past the storing of this pass's frames: a slot that waited
        // here finds them in its second look.
        composing = std::unique_lock(file->composing);
        // The pass this one waited for may have kept it.
        const std::lock_guard lock(mutex_);
        taken.damaged = file->damaged;
        if ((taken.frame = TakeKept(*file, frame)))
            return taken;
        if (file->failure) {
            TakenOnce(*file, frame);
            taken.failure = *file->failure;
            return taken;
        }
    }
    Composed composed = compose([&](int count, std::uint64_t frameBytes) {
        // A file the constructor did not list gets just this frame, and nothing of it is kept.
        if (!file)
            return frame < count ? std::vector<int>{frame} : std::vector<int>{};
        const std::lock_guard lock(mutex_);
        return Chosen(*file, frame, count, frameBytes);
    });
    taken.damaged = composed.damaged;
    const auto own = composed.frames.find(frame);
    if (own != composed.frames.end()) {
        taken.frame = std::move(own->second);
        composed.frames.erase(own);
    }
    if (file) {
        const std::lock_guard lock(mutex_);
        TakenOnce(*file, frame);
        ++file->passes;
        file->damaged = composed.damaged;
        if (!composed.read)
            file->failure = composed.failure;
        // Taken by a later slot too: that slot gets the frame as composed now.
        if (taken.frame && std::find(file->wanted.begin(), file->wanted.end(), frame) != file->wanted.end())
            composed.frames.emplace(frame, WandPtr(CloneMagickWand(taken.frame.get())));
        for (auto& [kept, wand] : composed.frames) {
            if (!wand)
                continue;
            const std::uint64_t bytes = PixelBudget::PixelBytes(MagickGetImageWidth(wand.get()),
                                                                MagickGetImageHeight(wand.get()));
            heldBytes_ += bytes;
            file->kept.emplace(kept, std::make_pair(std::move(wand), bytes));
        }
    }
    if (!composed.read) {
        taken.failure = composed.failure;
        return taken;
    }
    // The file was read but gave no such frame, as when frame 3 is asked of a file with 3 frames,
    // numbered 0 to 2.
    taken.missing = !taken.frame;
    return taken;
}

// Failed passes count too; a file the constructor did not list gives 0 even if Take composed it.
int ComposedFrames::Passes(const QByteArray& source)
{
    const auto found = files_.find(source);
    if (found == files_.end())
        return 0;
    const std::lock_guard lock(mutex_);
    return found->second->passes;
}
