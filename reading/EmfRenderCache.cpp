/*
 * Keeps renderings in a list, newest use first, each as a shared future that exists before its
 * drawing is made. The first thread to ask for a key adds the entry and renders; later ones find
 * it and wait on the future. The mutex guards the list alone and is not held while rendering or
 * waiting, so other drawings can go on meanwhile. After each finished rendering its size is
 * entered and the list trimmed.
 */
#include "EmfRenderCache.h"

#include "EmfRendering.h"

#include <cstdint>
#include <future>
#include <list>
#include <mutex>
#include <tuple>

#include <sys/stat.h>

namespace {

constexpr std::size_t kKeptRenderings = 32;
constexpr std::int64_t kKeptBytes = 64 << 20;

struct Key {
    QByteArray path;
    std::int64_t size = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const Key& other) const
    {
        return std::tie(path, size, changedSeconds, changedNanoseconds)
               == std::tie(other.path, other.size, other.changedSeconds, other.changedNanoseconds);
    }
};

struct Kept {
    Key key;
    std::shared_future<std::optional<QByteArray>> rendering;
    std::int64_t bytes = 0; // known once rendered
};

std::mutex mutex;
std::list<Kept> kept; // the most recently used first

std::optional<Key> KeyOf(const QByteArray& path)
{
    struct stat status {};
    if (stat(path.constData(), &status) != 0)
        return std::nullopt;
    return Key{path, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// Drops the least recently used renderings beyond the limits; those still being made
// stay, as someone waits for them.
void Trim()
{
    // Running totals of what stays: an entry dropped is taken off again, so of 40, 30 and 10 MiB
    // the second goes and the third still fits.
    std::int64_t bytes = 0;
    std::size_t count = 0;
    for (auto it = kept.begin(); it != kept.end();) {
        bytes += it->bytes;
        ++count;
        // Asks without waiting whether the result is there.
        const bool made = it->rendering.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (made && (count > kKeptRenderings || bytes > kKeptBytes)) {
            bytes -= it->bytes;
            --count;
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

std::optional<QByteArray> RenderedEmf(const QByteArray& path)
{
    // Taken before rendering, so a later change to the file gives another key. Without a key the
    // drawing is rendered but not kept.
    const std::optional<Key> key = KeyOf(path);
    if (!key)
        return RenderEmf(path);
    std::promise<std::optional<QByteArray>> making;
    std::shared_future<std::optional<QByteArray>> rendering;
    bool ours = false;
    {
        std::lock_guard lock(mutex);
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->key == *key) {
                // Moves the entry to the front without copying it.
                kept.splice(kept.begin(), kept, it);
                rendering = it->rendering;
                break;
            }
        }
        if (!rendering.valid()) {
            ours = true;
            rendering = making.get_future().share();
            kept.push_front({*key, rendering, 0});
        }
    }
    if (!ours)
        return rendering.get();
    std::optional<QByteArray> rendered;
    try {
        rendered = RenderEmf(path);
    } catch (...) {
        // Nothing rendered: whoever waits for it is told as much, and it is made anew next time.
        making.set_value(std::nullopt);
        std::lock_guard lock(mutex);
        kept.remove_if([&](const Kept& entry) { return entry.key == *key; });
        throw;
    }
    // Ends the wait of the others before the lock is taken. A result of nothing is kept too, at 0
    // bytes.
    making.set_value(rendered);
    std::lock_guard lock(mutex);
    // Searched anew, as another thread may have trimmed the entry since.
    for (Kept& entry : kept) {
        if (entry.key == *key)
            entry.bytes = rendered ? rendered->size() : 0;
    }
    // May drop even this rendering when it alone exceeds the limit; the caller still gets its own
    // copy.
    Trim();
    return rendered;
}
