#pragma once

#include "PageSource.h"
#include "PdfPagePart.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class PageByPageExport;

// The page-by-page save to a PDF name, all of it (every slot, the join, the write and
// the rename) on a thread of its own, so that the user-interface thread stays free.
//
// It tells what happens through the events, called on its own thread in this order:
// every slot's outcome in slot order, as each is known; `slotsDone` once the last has
// been told, after which it waits for GoAhead (so the document is written only once
// the user has been told all that came before, as a save in one stretch would); then
// `report` when there is nothing to save or the document could not be written; and at last
// `finished`, whatever happened, with whether the target now holds the document and
// any exception that escaped.
//
// Cancel stops it as soon as it can: no new slot starts, those being encoded are left
// to end unheard, and the document does not take the target's place; an existing
// target stays as it was. Its temporary files are gone before `finished`.
class PageByPageSaveJob {
public:
    struct Events {
        std::function<void(int slot, const PdfPagePart& part)> slotDone;
        std::function<void()> slotsDone;
        std::function<void(const QString& text)> report;
        std::function<void(bool written, std::exception_ptr escaped)> finished;
    };

    PageByPageSaveJob(QList<PageSource> pages, QByteArray target, Events events);
    // Waits for the thread, which has little left to do once `finished` is called.
    ~PageByPageSaveJob();
    PageByPageSaveJob(const PageByPageSaveJob&) = delete;
    PageByPageSaveJob& operator=(const PageByPageSaveJob&) = delete;

    void GoAhead();
    void Cancel();

private:
    void Run();
    bool Save();
    bool WaitForGoAhead();
    bool Cancelled();
    void Attach(PageByPageExport* run);

    const QList<PageSource> pages;
    const QByteArray target;
    const Events events;
    std::mutex mutex;
    std::condition_variable changed;
    bool goAhead = false;
    bool cancelled = false;
    PageByPageExport* running = nullptr;
    std::jthread thread; // last: it starts once everything it uses is there
};
