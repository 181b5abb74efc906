#pragma once

#include "RecognisedText.h"
#include "TesseractHandles.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <chrono>

// A picture as text is read from it: one 8-bit gray sample a pixel, row after row, as
// the page shows it.
struct GrayPicture {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    double dotsPerInch = 0; // 0: the file says nothing
};

// One Tesseract recogniser for a set of languages (each takes 100 to 200 MB), with
// orientation detection where its pack is installed, used for one picture after another
// on one thread at a time.
class Recogniser {
public:
    // `languages`: installed packs (see TextLanguages.h).
    explicit Recogniser(const QStringList& languages);
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    // Whether the languages' packs could be loaded.
    bool Ready() const { return ready_; }

    enum class Result { Read, TimedOut, Cancelled, Failed };
    struct Outcome {
        Result result = Result::Failed;
        RecognisedText text;
    };
    // The words of the picture, as it stands where it reads upright with confidence, else
    // turned to its reading direction where orientation detection is sure of it. Gives up after `limit` of this thread's processor time
    // (a starved thread's wait does not count), or once `cancelled` is set. The
    // picture is let go once the recogniser has its own copy.
    Outcome Recognise(GrayPicture picture, std::chrono::milliseconds limit,
                      const std::atomic<bool>* cancelled = nullptr);

private:
    int ReadingTurns(Pix* pix);

    TessBaseApiPtr api_;
    TessBaseApiPtr orientation_; // null until needed, or without orientation detection's pack
    bool ready_ = false;
    bool orientationWanted_ = false; // its pack is installed and loads
};
