#pragma once

#include "InOrderWorkers.h"
#include "MagickHandles.h"
#include "PageSource.h"
#include "PixelBudget.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <memory>

// One page's pictures as the read ahead hands them over: read at full size, each turned
// upright and by the page's own turns, in a wand of their own.
struct ReadPictures {
    WandPtr wand;
    bool read = false;
    // What the user is to be told about the file, in order (see AppendPages).
    QStringList reports;
    std::unique_ptr<PixelReservation> reservation;

    // The pictures go, and their memory with them.
    void Release()
    {
        wand.reset();
        reservation.reset();
    }
};

// The pages' pictures read in page order on a thread of their own, ahead of whoever
// takes them, with no more pixels held at once than the imaging library's memory limit
// holds: a page waits to be read until those taken before it have been released (one
// larger than the whole limit waits until it is alone). Construction starts the
// reading. The object owns its thread; destroying it early stops the reading.
class PagesReadAhead {
public:
    explicit PagesReadAhead(QList<PageSource> pages);
    // Stops the reading and waits for the page being read, which waits for no room:
    // pages taken and never released (a writer that threw) hold up nothing.
    ~PagesReadAhead();
    PagesReadAhead(const PagesReadAhead&) = delete;
    PagesReadAhead& operator=(const PagesReadAhead&) = delete;

    int Count() const { return static_cast<int>(pages_.size()); }
    const QByteArray& Path(int slot) const { return pages_[slot].path; }
    // Blocks until the page in `slot` has been read and hands its pictures over, to be
    // released before the next page is taken; nothing once cancelled.
    ReadPictures* Take(int slot);
    // Reads no more pages, and the one being read gives up at the library's next report
    // of progress, or, waiting for room in the budget, at once; no one waits for it.
    // Safe from any thread.
    void Cancel();

private:
    std::shared_ptr<ReadPictures> Read(int slot);
    void ReadInto(ReadPictures& pictures, int slot);

    const QList<PageSource> pages_;
    PixelBudget budget_;
    std::atomic<bool> cancelled_{false};
    InOrderWorkers<std::shared_ptr<ReadPictures>> reader_; // last: stopped before the budget goes
};
