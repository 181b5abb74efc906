#include "ThumbnailsToCome.h"

#include "ArrangeTiles.h"
#include "AutoScrollBox.h"
#include "PageList.h"
#include "PageView.h"
#include "PdfThumbnail.h"
#include "ShownThumbnail.h"
#include "Tile.h"

#include <QLabel>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace {

// Enough to draw a screen of tiles in a few tens of milliseconds; each costs a drawer
// (about 23 MB) and an opening of the document.
int DrawingThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

// A thread that has had nothing to draw for so long ends, and its drawer with it.
constexpr std::chrono::seconds IdleTime{3};

// Rows of tiles a rank counts, so that within a row's distance the page order decides.
constexpr double RowRank = 1e7;

} // namespace

ThumbnailsToCome::ThumbnailsToCome(const PageList& pages, const PageView& view, QObject* parent)
    : QObject(parent), pages_(pages), view_(view)
{
    reorder_.setSingleShot(true);
    reorder_.setInterval(0);
    connect(&reorder_, &QTimer::timeout, this, &ThumbnailsToCome::Reorder);
    if (view_.scrollBoxTiles)
        connect(view_.scrollBoxTiles->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { reorder_.start(); });
}

ThumbnailsToCome::~ThumbnailsToCome()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (Thread& thread : threads_)
        thread.thread.join();
}

double ThumbnailsToCome::RankOf(int index) const
{
    const int top = TileSlot(index).y();
    const int bottom = top + 200;
    const int seen = view_.scrollBoxTiles ? view_.scrollBoxTiles->ScrollPos() : 0;
    const int height = view_.scrollBoxTiles ? std::max(1, view_.scrollBoxTiles->viewport()->height()) : 1;
    double rows = 0;
    if (top >= seen + height)
        rows = (top - seen - height) / 210 + 1;
    else if (bottom <= seen)
        rows = (seen - bottom) / 210 + 1.5; // the next screen down before the one up
    return rows * RowRank + index;
}

void ThumbnailsToCome::Add(const PageEntry& entry)
{
    const std::uint64_t id = nextId_++;
    tiles_.insert(id, {entry.ImageThumb, entry.Index});
    Item item{id, ThumbnailSource(entry.FilePath, entry.pageInFile, entry.password), ThumbnailPixelRatio(),
              RankOf(entry.Index)};
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto place = std::upper_bound(queue_.begin(), queue_.end(), item.rank,
                                        [](double rank, const Item& queued) { return rank < queued.rank; });
    queue_.insert(place, std::move(item));
    // Threads that ended for want of work are joined before more start.
    threads_.remove_if([](Thread& thread) {
        if (!thread.ended)
            return false;
        thread.thread.join();
        return true;
    });
    if (idle_ > 0)
        wake_.notify_one();
    else if (static_cast<int>(threads_.size()) < DrawingThreads()) {
        threads_.emplace_back();
        Thread& started = threads_.back();
        started.thread = std::thread([this, &ended = started.ended] { Work(ended); });
    }
}

void ThumbnailsToCome::Reorder()
{
    QHash<std::uint64_t, int> places;
    {
        QHash<const QLabel*, std::uint64_t> ids;
        for (auto waiting = tiles_.cbegin(); waiting != tiles_.cend(); ++waiting)
            ids.insert(waiting->tile.data(), waiting.key());
        for (int index = 0; index < pages_.PageCount(); ++index) {
            const PageEntry& entry = pages_[index];
            if (!entry.thumbnailToCome)
                continue;
            const auto found = ids.constFind(entry.ImageThumb);
            if (found != ids.cend())
                places.insert(*found, index);
        }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    // A page no longer in the list is not drawn.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const Item& item) {
                                    if (places.contains(item.id))
                                        return false;
                                    tiles_.remove(item.id);
                                    return true;
                                }),
                 queue_.end());
    for (Item& item : queue_)
        item.rank = RankOf(places.value(item.id));
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const Item& one, const Item& other) { return one.rank < other.rank; });
}

void ThumbnailsToCome::Work(bool& ended)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        const bool woken = wake_.wait_for(lock, IdleTime, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (stopping_ || !woken) {
            ended = true;
            return;
        }
        const Item item = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        const DecodedThumbnail drawn = DecodePdfThumbnail(item.source.path, std::max(item.source.page, 0),
                                                          item.source.password, item.pixelRatio, 5.0, [this] {
                                                              const std::lock_guard<std::mutex> asked(mutex_);
                                                              return stopping_;
                                                          });
        QMetaObject::invokeMethod(
            this, [this, id = item.id, drawn] { Show(id, drawn); }, Qt::QueuedConnection);
        lock.lock();
    }
}

void ThumbnailsToCome::Show(std::uint64_t id, const DecodedThumbnail& thumbnail)
{
    const auto waiting = tiles_.constFind(id);
    if (waiting == tiles_.cend())
        return;
    const WaitingTile tile = *waiting;
    tiles_.erase(waiting);
    if (!tile.tile) {
        reorder_.start();
        return;
    }
    const auto isIt = [&](int index) {
        return index >= 0 && index < pages_.PageCount() && pages_[index].ImageThumb == tile.tile
               && pages_[index].thumbnailToCome;
    };
    int index = tile.index;
    if (!isIt(index)) {
        index = -1;
        for (int other = 0; other < pages_.PageCount() && index < 0; ++other)
            if (isIt(other))
                index = other;
    }
    if (index >= 0) {
        ShowDrawnThumbnail(pages_[index], thumbnail);
        // Left out after all: the mark and the count say so. No box: the drop that
        // would have told it has ended, and a document's pages could each bring one.
        if (!thumbnail.read)
            ShowPagesToSave(pages_, view_);
    } else
        reorder_.start(); // its page is gone (deleted, cleared): so may others that wait
}
