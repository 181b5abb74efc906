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
// From this mean confidence of its words on, a page read as it stands with every block
// upright is taken as upright. A page turned a half turn reads at about 40 (upright: 90
// and more on the test pages); one turned a quarter turn reads as vertical blocks.
constexpr int kSureUpright = 70;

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

// The picture recognised into `api`'s results, watched by `watch`.
Recogniser::Result RecognisedBy(tesseract::TessBaseAPI& api, Pix* pix, Watch& watch)
{
    api.SetImage(pix);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &Stop;
    monitor.cancel_this = &watch;
    const int failed = api.Recognize(&monitor);
    if (watch.cancelled && watch.cancelled->load())
        return Recogniser::Result::Cancelled;
    if (watch.exceeded)
        return Recogniser::Result::TimedOut;
    return failed != 0 ? Recogniser::Result::Failed : Recogniser::Result::Read;
}

// Whether the page just recognised reads upright: its words sure enough, every block
// standing upright.
bool ReadUpright(tesseract::TessBaseAPI& api)
{
    if (api.MeanTextConf() < kSureUpright)
        return false;
    const std::unique_ptr<tesseract::ResultIterator> blocks(api.GetIterator());
    if (!blocks)
        return false;
    do {
        tesseract::Orientation orientation = tesseract::ORIENTATION_PAGE_UP;
        tesseract::WritingDirection direction = tesseract::WRITING_DIRECTION_LEFT_TO_RIGHT;
        tesseract::TextlineOrder order = tesseract::TEXTLINE_ORDER_TOP_TO_BOTTOM;
        float deskew = 0;
        blocks->Orientation(&orientation, &direction, &order, &deskew);
        if (orientation != tesseract::ORIENTATION_PAGE_UP)
            return false;
    } while (blocks->Next(tesseract::RIL_BLOCK));
    return true;
}

} // namespace

Recogniser::Recogniser(const QStringList& languages)
{
    api_ = Started(languages.join(QLatin1Char('+')).toUtf8(), tesseract::OEM_DEFAULT);
    ready_ = api_ != nullptr;
    orientationWanted_ = ready_ && OrientationPackInstalled();
}

int Recogniser::ReadingTurns(Pix* pix)
{
    // Made when first needed: most pages read upright without it.
    if (!orientation_ && orientationWanted_) {
        orientation_ = Started("osd", tesseract::OEM_TESSERACT_ONLY);
        orientationWanted_ = orientation_ != nullptr;
    }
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
    // Read as it stands first: most pages stand upright, and one that reads upright with
    // confidence needs no orientation detection (a sixth of a page's time). Any other is
    // turned to its reading direction where detection is sure of it, and read again.
    Watch watch{cancelled, ThreadTime() + limit};
    outcome.result = RecognisedBy(*api_, pix.get(), watch);
    PixPtr turned; // held while the recogniser reads it
    if (outcome.result == Result::Read && !ReadUpright(*api_)) {
        const int turns = ReadingTurns(pix.get());
        if (turns != 0) {
            turned.reset(pixRotateOrth(pix.get(), turns));
            if (!turned) {
                api_->Clear();
                outcome.result = Result::Failed;
                return outcome;
            }
            outcome.text.readingTurns = turns;
            outcome.result = RecognisedBy(*api_, turned.get(), watch);
        }
    }
    if (outcome.result == Result::Read)
        outcome.text.lines = WordsOf(*api_);
    api_->Clear();
    return outcome;
}
