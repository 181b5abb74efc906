#pragma once

#include "Thumbnail.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

class PageList;
struct PageEntry;
struct PageView;
class QLabel;

// The pages of PDF documents whose tiles stand with a plain face until their thumbnail
// is drawn: a document of thousands of pages goes in as fast as its tiles are built,
// and the drawing follows in the background, the pages the user sees first, then the
// next screen, then the rest, in that order again whenever the tiles scroll. A few
// threads draw, each with its own drawer (DecodePdfThumbnail), so a document is opened
// once per thread, not once per page; they end when nothing has been waiting for a
// while, and their drawers with them. A drawn thumbnail goes to its tile wherever the
// page stands by then; one whose page was deleted is dropped.
class ThumbnailsToCome : public QObject {
public:
    ThumbnailsToCome(const PageList& pages, const PageView& view, QObject* parent = nullptr);
    // Stops the drawing under way (within a tenth of a second) and waits for the threads.
    ~ThumbnailsToCome() override;
    ThumbnailsToCome(const ThumbnailsToCome&) = delete;
    ThumbnailsToCome& operator=(const ThumbnailsToCome&) = delete;

    // Queues the entry's page (its thumbnailToCome set) in its place of the order.
    // User-interface thread only, as all but the drawing.
    void Add(const PageEntry& entry);
    // Pages queued or being drawn, not yet on their tiles.
    int Waiting() const { return static_cast<int>(tiles_.size()); }

private:
    struct Item {
        std::uint64_t id = 0;
        ThumbnailSource source;
        double pixelRatio = 1;
        double rank = 0; // lower first
    };
    struct WaitingTile {
        QPointer<QLabel> tile;
        int index = -1; // where it stood when queued: looked at first
    };
    struct Thread {
        std::thread thread;
        bool ended = false; // guarded by mutex_
    };

    // How soon the tile at `index` is drawn: 0 in view, then by rows away from it, the
    // rows below before those above.
    double RankOf(int index) const;
    // Orders the queue again from the tiles' places and the scroll position.
    void Reorder();
    void Work(bool& ended);
    void Show(std::uint64_t id, const DecodedThumbnail& thumbnail);

    const PageList& pages_;
    const PageView& view_;
    QTimer reorder_;
    std::uint64_t nextId_ = 1;
    // The tile each queued or drawing page is for; user-interface thread only.
    QHash<std::uint64_t, WaitingTile> tiles_;

    std::mutex mutex_; // guards what follows
    std::condition_variable wake_;
    std::deque<Item> queue_; // by rank
    bool stopping_ = false;
    int idle_ = 0; // threads waiting for work
    std::list<Thread> threads_;
};
