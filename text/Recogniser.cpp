#include "Recogniser.h"

#include "TextLanguages.h"

#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QFile>

#include <omp.h>

#include <cstring>
#include <ctime>
#include <memory>

namespace {

// Below this, orientation detection guesses: the picture is read as it stands.
constexpr float kSureOrientation = 5.0F;

PixPtr PixOf(const GrayPicture& picture)
{
    PixPtr pix(pixCreate(picture.width, picture.height, 8));
    if (!pix)
        return pix;
    l_uint32* data = pixGetData(pix.get());
    const int wordsPerLine = pixGetWpl(pix.get());
    const auto* samples = reinterpret_cast<const unsigned char*>(picture.pixels.constData());
    for (int y = 0; y < picture.height; ++y) {
        l_uint32* line = data + qsizetype(y) * wordsPerLine;
        const unsigned char* row = samples + qsizetype(y) * picture.width;
        for (int x = 0; x < picture.width; ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    if (picture.dotsPerInch > 0)
        pixSetResolution(pix.get(), int(picture.dotsPerInch + 0.5), int(picture.dotsPerInch + 0.5));
    return pix;
}

TessBaseApiPtr Started(const QByteArray& languages, tesseract::OcrEngineMode mode)
{
    TessBaseApiPtr api(new tesseract::TessBaseAPI);
    // Tesseract's own messages ("Estimating resolution") are not ours to show.
    api->SetVariable("debug_file", "/dev/null");
    const QByteArray folder = QFile::encodeName(LanguagePackFolder());
    if (api->Init(folder.constData(), languages.constData(), mode) != 0)
        return nullptr;
    return api;
}

// The processor time this thread has taken.
std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Asked by the recogniser between words, on its own thread. The limit counts its own
// processor time, not the clock's: a recogniser of the window, which yields to all
// other work, may wait long on a busy machine without its page being at fault.
struct Watch {
    const std::atomic<bool>* cancelled = nullptr;
    std::chrono::nanoseconds until{};
    bool exceeded = false;
};

bool Stop(void* watched, int)
{
    auto* watch = static_cast<Watch*>(watched);
    if (watch->cancelled && watch->cancelled->load())
        return true;
    watch->exceeded = watch->exceeded || ThreadTime() > watch->until;
    return watch->exceeded;
}

QList<QList<RecognisedWord>> WordsOf(tesseract::TessBaseAPI& api)
{
    QList<QList<RecognisedWord>> lines;
    const std::unique_ptr<tesseract::ResultIterator> words(api.GetIterator());
    if (!words)
        return lines;
    constexpr auto kWord = tesseract::RIL_WORD;
    bool newLine = true;
    do {
        if (words->Empty(kWord))
            continue;
        if (words->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            newLine = true;
        const TessTextPtr utf8(words->GetUTF8Text(kWord));
        const QString text = QString::fromUtf8(utf8.get()).trimmed();
        int left = 0, top = 0, right = 0, bottom = 0;
        if (text.isEmpty() || !words->BoundingBox(kWord, &left, &top, &right, &bottom) || right <= left
            || bottom <= top)
            continue;
        if (newLine || lines.isEmpty())
            lines.append(QList<RecognisedWord>());
        newLine = false;
        lines.last().append({text, QRectF(QPointF(left, top), QPointF(right, bottom))});
    } while (words->Next(kWord));
    return lines;
}

} // namespace

Recogniser::Recogniser(const QStringList& languages)
{
    api_ = Started(languages.join(QLatin1Char('+')).toUtf8(), tesseract::OEM_DEFAULT);
    ready_ = api_ != nullptr;
    if (ready_ && OrientationPackInstalled())
        orientation_ = Started("osd", tesseract::OEM_TESSERACT_ONLY);
}

int Recogniser::ReadingTurns(Pix* pix)
{
    if (!orientation_)
        return 0;
    // The orientation shows as well at 150 dots per inch, at a quarter of the cost.
    const int dotsPerInch = pixGetXRes(pix);
    PixPtr reduced(dotsPerInch >= 250
                       ? pixScale(pix, 150.0F / float(dotsPerInch), 150.0F / float(dotsPerInch))
                       : nullptr);
    if (reduced)
        pixSetResolution(reduced.get(), 150, 150);
    orientation_->SetImage(reduced ? reduced.get() : pix);
    int degrees = 0;
    float confidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    // Too little text to tell fails: the picture is read as it stands.
    if (!orientation_->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence)
        || confidence < kSureOrientation)
        return 0;
    // `degrees` is how far the picture stands turned clockwise from its reading direction.
    return (4 - degrees / 90 % 4) % 4;
}

Recogniser::Outcome Recogniser::Recognise(GrayPicture picture, std::chrono::milliseconds limit,
                                          const std::atomic<bool>* cancelled)
{
    // Pages are read side by side, one recogniser a core: Tesseract's own threads (its
    // OpenMP parallel regions, several for each recogniser) would only fight over the
    // cores, taking eight times the processor time. This thread's regions run alone.
    omp_set_max_active_levels(0);
    omp_set_num_threads(1);
    Outcome outcome;
    outcome.text.shown = QSize(picture.width, picture.height);
    if (!ready_ || picture.width <= 0 || picture.height <= 0
        || picture.pixels.size() < qsizetype(picture.width) * picture.height)
        return outcome;
    PixPtr pix = PixOf(picture);
    picture = {};
    if (!pix)
        return outcome;
    outcome.text.readingTurns = ReadingTurns(pix.get());
    if (outcome.text.readingTurns != 0) {
        PixPtr turned(pixRotateOrth(pix.get(), outcome.text.readingTurns));
        if (!turned)
            return outcome;
        pix = std::move(turned);
    }
    api_->SetImage(pix.get());
    Watch watch{cancelled, ThreadTime() + limit};
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &Stop;
    monitor.cancel_this = &watch;
    const int failed = api_->Recognize(&monitor);
    if (cancelled && cancelled->load())
        outcome.result = Result::Cancelled;
    else if (watch.exceeded)
        outcome.result = Result::TimedOut;
    else if (failed != 0)
        outcome.result = Result::Failed;
    else
        outcome.result = Result::Read;
    if (outcome.result == Result::Read)
        outcome.text.lines = WordsOf(*api_);
    api_->Clear();
    return outcome;
}
