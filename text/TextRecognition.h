#pragma once

#include "RecognisedText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

// The text of a page's file: one RecognisedText for each of its pictures, in order.
struct PageTexts {
    enum class Result {
        Read,
        TimedOut, // a picture was not read within the time limit: the file gets no text
        Failed, // the file or the languages could not be read: no text
        LeftAsItIs, // the page holds text of its own
    };
    Result result = Result::Failed;
    QList<RecognisedText> pictures;
};

// A page as its text is read and kept: its file, its own turns, and which of the file's
// pictures (from 0; -1: all of them).
struct TextPage {
    QByteArray path;
    int quarterTurns = 0;
    int page = -1;
    bool operator<(const TextPage& other) const
    {
        return std::tie(path, quarterTurns, page) < std::tie(other.path, other.quarterTurns, other.page);
    }
    bool operator==(const TextPage& other) const = default;
};

// The text of pages read in the background, on threads of their own, as many at once as
// the recognisers given (see RecogniserCount), in the order they were wanted; a page
// waited for goes first. What was read is kept, page by page (its file and turns), so
// a page asked again costs nothing. Safe from any thread; `done` is called on a
// recogniser's thread once a page is done. Destroying it stops every recogniser at its
// next word.
class TextRecognition {
public:
    using Done = std::function<void(const TextPage& page)>;
    // The most a picture may take of its recogniser's processor time, unless told.
    static constexpr std::chrono::milliseconds kLimit = std::chrono::seconds(60);

    // `languages`: installed packs (see TextLanguages.h). `lowPriority`: the threads
    // yield to any other work of the machine, so that they take only the cores it does
    // not need. `limit`: the most a picture may take of its recogniser's processor time.
    TextRecognition(QStringList languages, int recognisers, Done done = {}, bool lowPriority = false,
                    std::chrono::milliseconds limit = kLimit);
    ~TextRecognition();
    TextRecognition(const TextRecognition&) = delete;
    TextRecognition& operator=(const TextRecognition&) = delete;

    const QStringList& Languages() const { return languages_; }
    std::chrono::milliseconds Limit() const { return limit_; }

    // Starts reading the page's text, behind the pages wanted before, unless known.
    void Want(const TextPage& page);
    bool Has(const TextPage& page);
    // What became of the page's text; nothing while it is not done.
    std::optional<PageTexts::Result> ResultOf(const TextPage& page);
    // Pages wanted but not started that are none of `pages` are no longer wanted: a
    // page removed or turned since costs nothing more.
    void KeepOnly(const QList<TextPage>& pages);
    // The page's text, read first if need be; nothing once `stopped` says so.
    std::optional<PageTexts> Wait(const TextPage& page, const std::function<bool()>& stopped);

private:
    using Key = TextPage;
    struct Entry {
        bool running = false;
        std::optional<PageTexts> texts;
    };

    void Work();
    PageTexts Read(const Key& key, class Recogniser& recogniser);

    const QStringList languages_;
    const Done done_;
    const bool lowPriority_;
    const std::chrono::milliseconds limit_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Key> queue_;
    std::map<Key, Entry> entries_;
    const std::unique_ptr<class PixelBudget>
        budget_; // the pictures being read, in the library, before recognition
    std::vector<std::jthread> threads_; // last: they start once everything they use is there
};

// How many recognisers may run at once on `cores`: one a core, as many as half of the
// memory available holds at about 250 MB each, and at least one.
int RecogniserCount(int cores);

// Whether the file's pages hold text of their own, which is left as it is: a PDF
// document's pages, which go into the document as they are.
bool HoldsItsOwnText(const QByteArray& path);
