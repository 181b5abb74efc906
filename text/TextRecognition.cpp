/*
 * Recognises pages on worker threads that share one queue and one map of results under a single
 * mutex. Want and Wait enter a page in both; a worker takes it from the front, reads it with the
 * mutex released, stores the outcome in its entry and wakes the waiters. An entry without texts is
 * queued or running; one with texts is final, failures included, and is not read again. One
 * condition variable serves workers and waiters alike.
 */
#include "TextRecognition.h"

#include "FileNames.h"
#include "PixelBudget.h"
#include "Recogniser.h"
#include "ShownPictures.h"

#include <algorithm>
#include <memory>
#include <set>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kRecogniserBytes = 250ULL << 20;

} // namespace

TextRecognition::TextRecognition(QStringList languages, int recognisers, Done done, bool lowPriority,
                                 std::chrono::milliseconds limit)
    : languages_(std::move(languages)), done_(std::move(done)), lowPriority_(lowPriority), limit_(limit),
      // Reading a picture takes a tenth of the time of recognising it: half of what a
      // drop or a save decodes at once keeps every recogniser fed, and leaves the rest of
      // the library's memory to a drop's thumbnails made meanwhile.
      budget_(std::make_unique<PixelBudget>(PixelBudget::DefaultCapacity() / 2))
{
    for (int i = 0; i < std::max(1, recognisers); ++i)
        threads_.emplace_back([this] { Work(); });
}

TextRecognition::~TextRecognition()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    changed_.notify_all();
    budget_->Stop();
    // Joins the threads. The flag and the budget's stop come first, so that workers give up their
    // page instead of finishing it.
    threads_.clear();
}

void TextRecognition::Want(const TextPage& key)
{
    {
        std::lock_guard lock(mutex_);
        if (entries_.count(key) != 0)
            return;
        entries_[key];
        queue_.push_back(key);
    }
    changed_.notify_one();
}

bool TextRecognition::Has(const TextPage& key)
{
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    // True for a failed or timed-out page too; ResultOf tells them apart.
    return entry != entries_.end() && entry->second.texts.has_value();
}

std::optional<PageTexts::Result> TextRecognition::ResultOf(const TextPage& key)
{
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end() || !entry->second.texts)
        return std::nullopt;
    return entry->second.texts->result;
}

void TextRecognition::KeepOnly(const QList<TextPage>& pages)
{
    std::lock_guard lock(mutex_);
    const std::set<Key> kept(pages.begin(), pages.end());
    std::deque<Key> queue;
    // The order of the queue is kept. Running and finished pages are not in it, so their entries
    // stay whatever `pages` says.
    for (const Key& key : queue_) {
        if (kept.count(key) != 0)
            queue.push_back(key);
        else
            entries_.erase(key);
    }
    queue_ = std::move(queue);
}

std::optional<PageTexts> TextRecognition::Wait(const TextPage& key, const std::function<bool()>& stopped)
{
    std::unique_lock lock(mutex_);
    Entry& entry = entries_[key];
    if (!entry.texts && !entry.running) {
        // Waited for: next in line.
        queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
        queue_.push_front(key);
        changed_.notify_one();
    }
    // `stopped` is called with the mutex held, so it must not call back into this object. Nothing
    // signals a change of its answer, hence the look every 50 ms. Giving up does not take the page
    // off the queue.
    while (!entry.texts) {
        if ((stopped && stopped()) || stopping_)
            return std::nullopt;
        changed_.wait_for(lock, std::chrono::milliseconds(50));
    }
    return entry.texts;
}

void TextRecognition::Work()
{
    // Linux keeps the nice value per thread: given a thread id, this slows the worker alone, not
    // the process.
    if (lowPriority_)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    std::unique_ptr<Recogniser> recogniser;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        const Key key = queue_.front();
        queue_.pop_front();
        // Tells Wait that the page has left the queue, so that it is not queued and read a second
        // time.
        entries_[key].running = true;
        lock.unlock();
        // Made when first needed, so that a window that reads no text holds none.
        if (!recogniser)
            recogniser = std::make_unique<Recogniser>(languages_);
        PageTexts texts;
        try {
            texts = Read(key, *recogniser);
        } catch (...) {
            // Whatever went wrong, the page keeps its picture: it gets no text.
            texts = {};
        }
        lock.lock();
        Entry& entry = entries_[key];
        entry.running = false;
        if (stopping_)
            return;
        entry.texts = std::move(texts);
        lock.unlock();
        changed_.notify_all();
        // Called without the mutex, so that it may ask Has or Want, and after the texts are
        // stored, so that it finds them.
        if (done_)
            done_(key);
        lock.lock();
    }
}

PageTexts TextRecognition::Read(const Key& key, Recogniser& recogniser)
{
    PageTexts texts;
    if (HoldsItsOwnText(key.path)) {
        texts.result = PageTexts::Result::LeftAsItIs;
        return texts;
    }
    if (!recogniser.Ready())
        return texts;
    texts.result = PageTexts::Result::Read;
    QString failure;
    const bool read = ForEachShownPicture(
        key.path, key.quarterTurns, key.page,
        [&](GrayPicture&& picture) {
            // After one picture has failed, the file's later ones are still handed over but no
            // longer recognised.
            if (texts.result != PageTexts::Result::Read)
                return;
            Recogniser::Outcome outcome = recogniser.Recognise(std::move(picture), limit_, &stopping_);
            if (outcome.result == Recogniser::Result::TimedOut)
                texts.result = PageTexts::Result::TimedOut;
            else if (outcome.result != Recogniser::Result::Read)
                texts.result = PageTexts::Result::Failed;
            texts.pictures.append(std::move(outcome.text));
        },
        failure, *budget_, &stopping_);
    if (!read && texts.result == PageTexts::Result::Read)
        texts.result = PageTexts::Result::Failed;
    // All or nothing: if the second of three pictures times out, the first one's text goes too.
    if (texts.result != PageTexts::Result::Read)
        texts.pictures.clear();
    return texts;
}

int RecogniserCount(int cores)
{
    // With 3 GB available, half is 1536 MB, and 1536 / 250 gives 6: six recognisers on eight
    // cores, four on four. The inner max keeps the upper bound at 1 or more, as std::clamp needs
    // it no lower than the lower one.
    const std::uint64_t byMemory = PixelBudget::AvailableMemory() / 2 / kRecogniserBytes;
    return int(std::clamp<std::uint64_t>(byMemory, 1, std::uint64_t(std::max(1, cores))));
}

bool HoldsItsOwnText(const QByteArray& path)
{
    return IsPdfName(path);
}
