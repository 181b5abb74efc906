// Searchable pages: `folivane --text LANG -o out.pdf`, and the save with its text read by
// the recognisers, checked with Poppler's pdftotext and against Tesseract's own output.
#include "BackgroundJob.h"
#include "ImagingTestMain.h"
#include "SaveAsPdf.h"
#include "TextRecognition.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <future>
#include <vector>

namespace {

QString Data(const QString& name)
{
    return QStringLiteral(FOLIVANE_TEST_DATA "/ocr/") + name;
}

// Runs a program; its standard output, and standard error into `told`.
QByteArray Output(const QString& program, const QStringList& arguments, int* status = nullptr,
                  QString* told = nullptr, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(180000))
        return {};
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (told)
        *told = QString::fromLocal8Bit(process.readAllStandardError());
    return process.readAllStandardOutput();
}

// Tesseract's own command line, on one thread: its threads, one a core, wait on each
// other on a busy machine, where they took minutes for what one thread does in a second.
QByteArray TesseractOutput(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    return Output(QStringLiteral("tesseract"), arguments, nullptr, nullptr, environment);
}

int Folivane(const QStringList& arguments, QString* told = nullptr)
{
    int status = -1;
    Output(QStringLiteral(FOLIVANE_EXECUTABLE), arguments, &status, told);
    return status;
}

QString Collapsed(const QString& text)
{
    return text.simplified();
}

// The edit distance of `text` from `truth` over the truth's length.
double CharacterError(const QString& text, const QString& truth)
{
    std::vector<int> previous(size_t(truth.size()) + 1);
    std::vector<int> current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= text.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= truth.size(); ++j)
            current[size_t(j)] = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1,
                                           previous[size_t(j - 1)] + (text[i - 1] == truth[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return double(previous.back()) / double(std::max<qsizetype>(1, truth.size()));
}

QString RawText(const QString& pdf)
{
    return QString::fromUtf8(
        Output(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}));
}

QString TruthOf(const QString& name)
{
    QFile file(Data(name + QStringLiteral(".txt")));
    return file.open(QIODevice::ReadOnly) ? Collapsed(QString::fromUtf8(file.readAll())) : QString();
}

struct Word {
    QString text;
    QRectF box; // in points from the page's top left
};

// The words pdftotext finds, with their boxes.
QList<Word> PdfWords(const QString& pdf)
{
    const QString html = QString::fromUtf8(
        Output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
        QString text = match.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        words.append({text, QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                   QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    }
    return words;
}

// The words Tesseract's own command line finds, in pixels.
QList<Word> TesseractWords(const QString& picture, const QString& languages)
{
    const QStringList rows = QString::fromUtf8(
                                 TesseractOutput({picture, QStringLiteral("-"), QStringLiteral("-l"),
                                                  languages, QStringLiteral("tsv")}))
                                 .split(QLatin1Char('\n'));
    QList<Word> words;
    for (const QString& row : rows) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        if (fields.size() < 12 || fields[0] != QLatin1String("5") || fields[11].trimmed().isEmpty())
            continue;
        words.append({fields[11].trimmed(), QRectF(fields[6].toDouble(), fields[7].toDouble(),
                                                   fields[8].toDouble(), fields[9].toDouble())});
    }
    return words;
}

// The first page's image data, as the document holds it.
QByteArray ImageStream(const QString& pdf)
{
    QPDF document;
    document.processFile(QFile::encodeName(pdf).constData());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(document).getAllPages().front();
    QPDFObjectHandle image = page.getObjectHandle().getKey("/Resources").getKey("/XObject").getKey("/Im0");
    const std::shared_ptr<Buffer> data = image.getRawStreamData();
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
}

bool HasFont(const QString& pdf)
{
    QPDF document;
    document.processFile(QFile::encodeName(pdf).constData());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(document).getAllPages().front();
    return page.getObjectHandle().getKey("/Resources").hasKey("/Font");
}

} // namespace

class TestSearchableText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesGiveTheirTextInAnyTurn_data();
    void pagesGiveTheirTextInAnyTurn();
    void wordsStandWhereTesseractFoundThem_data();
    void wordsStandWhereTesseractFoundThem();
    void thePictureIsUntouched_data();
    void thePictureIsUntouched();
    void aPageWithoutTextGetsNoLayer();
    void aMissingLanguagePackIsToldOnce();
    void aPageReadTooLongKeepsItsPicture();
    void aTurnedPageIsReadAsItNowStands();
    void manyLargeScansReadSideBySideEachGiveTheirText();
    void aPdfPageKeepsItsOwnTextAndEachPageOfAFileGetsIts();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestSearchableText::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QFileInfo(Data(QStringLiteral("phototest.tif"))).isFile());
}

void TestSearchableText::pagesGiveTheirTextInAnyTurn_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("degrees");
    for (const char* page : {"phototest", "eurotext"}) {
        for (int degrees : {0, 90, 180, 270})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(page)).arg(degrees)))
                << QString::fromLatin1(page) << degrees;
    }
}

// The picture's file turned gives the same words: the page is read in its reading
// direction, its words as Tesseract reads the upright page, within the goal.
void TestSearchableText::pagesGiveTheirTextInAnyTurn()
{
    QFETCH(QString, page);
    QFETCH(int, degrees);
    const QString picture = Path(QStringLiteral("%1-%2.tif").arg(page).arg(degrees));
    int status = -1;
    Output(
        QStringLiteral("convert"),
        {Data(page + QStringLiteral(".tif")), QStringLiteral("-rotate"), QString::number(degrees), picture},
        &status);
    QCOMPARE(status, 0);
    const QString pdf = Path(QStringLiteral("%1-%2.pdf").arg(page).arg(degrees));
    QString told;
    QCOMPARE(Folivane({QStringLiteral("--text"), QStringLiteral("eng"), QStringLiteral("-o"), pdf, picture},
                      &told),
             0);
    QCOMPARE(told, QString());
    const QString truth = TruthOf(page);
    // Tesseract's own text of the upright page, once for all its turns.
    static QHash<QString, QString> upright;
    if (!upright.contains(page))
        upright.insert(page, Collapsed(QString::fromUtf8(
                                 TesseractOutput({Data(page + QStringLiteral(".tif")), QStringLiteral("-"),
                                                  QStringLiteral("-l"), QStringLiteral("eng")}))));
    const QString tesseracts = upright.value(page);
    QVERIFY(!tesseracts.isEmpty());
    const double ours = CharacterError(Collapsed(RawText(pdf)), truth);
    const double theirs = CharacterError(tesseracts, truth);
    QVERIFY2(ours <= theirs + 0.005,
             qPrintable(QStringLiteral("%1 against %2: %3").arg(ours).arg(theirs).arg(RawText(pdf))));
}

void TestSearchableText::wordsStandWhereTesseractFoundThem_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("phototest") << "phototest";
    QTest::newRow("eurotext") << "eurotext";
}

// Every word Tesseract finds is found on the page in a box within 2 points of its own.
void TestSearchableText::wordsStandWhereTesseractFoundThem()
{
    QFETCH(QString, page);
    const QString picture = Data(page + QStringLiteral(".tif"));
    const QString pdf = Path(page + QStringLiteral("-boxes.pdf"));
    QCOMPARE(Folivane({QStringLiteral("--text=eng"), QStringLiteral("-o"), pdf, picture}), 0);
    const QList<Word> found = PdfWords(pdf);
    const QList<Word> theirs = TesseractWords(picture, QStringLiteral("eng"));
    QVERIFY(theirs.size() > 40);
    QCOMPARE(found.size(), theirs.size());
    const QString info = QString::fromUtf8(Output(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+)")).match(info);
    const int pixels = QString::fromUtf8(Output(QStringLiteral("identify"),
                                                {QStringLiteral("-format"), QStringLiteral("%w"), picture}))
                           .toInt();
    QVERIFY(size.hasMatch() && pixels > 0);
    const double points = size.captured(1).toDouble() / pixels;
    for (const Word& word : theirs) {
        const QRectF expected(word.box.topLeft() * points, word.box.size() * points);
        const auto at = std::find_if(found.begin(), found.end(), [&](const Word& candidate) {
            return candidate.text == word.text && std::abs(candidate.box.left() - expected.left()) <= 2
                   && std::abs(candidate.box.top() - expected.top()) <= 2
                   && std::abs(candidate.box.right() - expected.right()) <= 2
                   && std::abs(candidate.box.bottom() - expected.bottom()) <= 2;
        });
        QVERIFY2(at != found.end(), qPrintable(word.text));
    }
}

void TestSearchableText::thePictureIsUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("JPEG, its own data") << "jpg";
    QTest::newRow("TIFF, decoded") << "tif";
}

// The page's image stream is the same with and without its text; a JPEG's is its file's.
void TestSearchableText::thePictureIsUntouched()
{
    QFETCH(QString, kind);
    const QString picture = Path(QStringLiteral("page.") + kind);
    int status = -1;
    Output(QStringLiteral("convert"), {Data(QStringLiteral("phototest.tif")), picture}, &status);
    QCOMPARE(status, 0);
    const QString plain = Path(kind + QStringLiteral("-plain.pdf"));
    const QString searchable = Path(kind + QStringLiteral("-searchable.pdf"));
    QCOMPARE(Folivane({QStringLiteral("-o"), plain, picture}), 0);
    QCOMPARE(Folivane({QStringLiteral("--text"), QStringLiteral("eng"), QStringLiteral("-o"), searchable,
                       picture}),
             0);
    QVERIFY(!HasFont(plain));
    QVERIFY(HasFont(searchable));
    QVERIFY(Collapsed(RawText(searchable)).startsWith(QStringLiteral("This is a lot of 12 point text")));
    QCOMPARE(ImageStream(searchable), ImageStream(plain));
    if (kind == QLatin1String("jpg")) {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(ImageStream(searchable), file.readAll());
    }
}

void TestSearchableText::aPageWithoutTextGetsNoLayer()
{
    const QString picture = Path(QStringLiteral("blank.png"));
    int status = -1;
    Output(QStringLiteral("convert"),
           {QStringLiteral("-size"), QStringLiteral("800x600"), QStringLiteral("xc:white"), picture},
           &status);
    QCOMPARE(status, 0);
    const QString pdf = Path(QStringLiteral("blank.pdf"));
    QCOMPARE(Folivane({QStringLiteral("--text"), QStringLiteral("eng"), QStringLiteral("-o"), pdf, picture}),
             0);
    QVERIFY(!HasFont(pdf));
    QCOMPARE(Collapsed(RawText(pdf)), QString());
}

// A language whose pack is missing is told once, naming the package; the pages are
// saved with the text of the languages that are installed.
void TestSearchableText::aMissingLanguagePackIsToldOnce()
{
    const QString pdf = Path(QStringLiteral("missing.pdf"));
    QString told;
    const int status = Folivane({QStringLiteral("--text"), QStringLiteral("eng+qqq"), QStringLiteral("-o"),
                                 pdf, Data(QStringLiteral("phototest.tif")),
                                 Data(QStringLiteral("eurotext.tif"))},
                                &told);
    QCOMPARE(status, 1);
    const QStringList lines = told.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QStringLiteral("tesseract-ocr-qqq"))
                 && lines[0].contains(QStringLiteral("qqq")),
             qPrintable(lines[0]));
    QVERIFY(Collapsed(RawText(pdf)).startsWith(QStringLiteral("This is a lot of 12 point text")));

    // With no pack for any of them, the pages are saved as pictures.
    const QString none = Path(QStringLiteral("none.pdf"));
    QCOMPARE(Folivane({QStringLiteral("--text"), QStringLiteral("qqq"), QStringLiteral("-o"), none,
                       Data(QStringLiteral("phototest.tif"))},
                      &told),
             1);
    QCOMPARE(told.count(QLatin1Char('\n')), 1);
    QVERIFY(!HasFont(none));
}

// A recogniser that takes longer than its limit leaves the page as a picture, told once
// with every such page named, and the save goes on.
void TestSearchableText::aPageReadTooLongKeepsItsPicture()
{
    TextRecognition texts({QStringLiteral("eng")}, 2, {}, false, std::chrono::milliseconds(1));
    const QByteArray photo = QFile::encodeName(Data(QStringLiteral("phototest.tif")));
    const QByteArray euro = QFile::encodeName(Data(QStringLiteral("eurotext.tif")));
    const QByteArray target = QFile::encodeName(Path(QStringLiteral("slow.pdf")));
    QStringList notRead;
    bool saved = false;
    std::promise<void> finished;
    {
        BackgroundJob job(
            [&](BackgroundJob& running) {
                SaveEvents events;
                events.slotDone = [](int, bool, const QStringList&) {};
                events.slotsDone = [&running] { running.GoAhead(); };
                events.failed = [](const QString&) {};
                events.saved = [&saved] { saved = true; };
                events.textNotRead = [&notRead](const QString& text) { notRead.append(text); };
                SaveAsPdf(running, {{photo, 0}, {euro, 1}}, target, events, Paper::Picture, &texts);
            },
            [&finished](std::exception_ptr) { finished.set_value(); });
        finished.get_future().wait();
    }
    QVERIFY(saved);
    QCOMPARE(notRead.size(), 1);
    QVERIFY2(notRead[0].contains(QStringLiteral("phototest.tif"))
                 && notRead[0].contains(QStringLiteral("eurotext.tif"))
                 && notRead[0].contains(QStringLiteral("0 seconds")),
             qPrintable(notRead[0]));
    QCOMPARE(Collapsed(RawText(QFile::decodeName(target))), QString());
    int status = -1;
    const QString info = QString::fromUtf8(
        Output(QStringLiteral("pdfinfo"), {QFile::decodeName(target)}, &status));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
}

// The page's own turns (the window's) are read as the page then stands: a quarter turn
// and a half turn of the page still give its words, and the page removed from what is
// wanted before it started is never read.
void TestSearchableText::aTurnedPageIsReadAsItNowStands()
{
    TextRecognition texts({QStringLiteral("eng")}, 1);
    const QByteArray photo = QFile::encodeName(Data(QStringLiteral("phototest.tif")));
    const QByteArray euro = QFile::encodeName(Data(QStringLiteral("eurotext.tif")));
    // One recogniser: the removed page waits behind the first until it is no longer wanted.
    texts.Want({photo, 1});
    texts.Want({euro, 3});
    texts.KeepOnly({{photo, 1}, {photo, 2}});
    const QByteArray target = QFile::encodeName(Path(QStringLiteral("turned.pdf")));
    bool saved = false;
    std::promise<void> finished;
    {
        BackgroundJob job(
            [&](BackgroundJob& running) {
                SaveEvents events;
                events.slotDone = [](int, bool, const QStringList&) {};
                events.slotsDone = [&running] { running.GoAhead(); };
                events.failed = [](const QString&) {};
                events.saved = [&saved] { saved = true; };
                SaveAsPdf(running, {{photo, 1}, {photo, 2}}, target, events, Paper::Picture, &texts);
            },
            [&finished](std::exception_ptr) { finished.set_value(); });
        finished.get_future().wait();
    }
    QVERIFY(saved);
    const QString truth = TruthOf(QStringLiteral("phototest"));
    QCOMPARE(Collapsed(RawText(QFile::decodeName(target))), truth + QLatin1Char(' ') + truth);
    QVERIFY(texts.Has({photo, 1}) && texts.Has({photo, 2}));
    QVERIFY(!texts.Has({euro, 3}));
}

// Scans of A4 at 300 dpi read by many recognisers at once each give their text: the
// pictures being read stay within the imaging library's memory (its copy of a page
// takes 70 MB), where pages read side by side used to fail together.
void TestSearchableText::manyLargeScansReadSideBySideEachGiveTheirText()
{
    constexpr int kPages = 16;
    const QString first = Path(QStringLiteral("a4-0.jpg"));
    int status = -1;
    Output(QStringLiteral("convert"),
           {QStringLiteral("-size"), QStringLiteral("2480x3508"), QStringLiteral("xc:white"),
            Data(QStringLiteral("phototest.tif")), QStringLiteral("-geometry"), QStringLiteral("+300+400"),
            QStringLiteral("-composite"), QStringLiteral("-colorspace"), QStringLiteral("Gray"),
            QStringLiteral("-density"), QStringLiteral("300"), first},
           &status);
    QCOMPARE(status, 0);
    QList<TextPage> pages{{QFile::encodeName(first), 0}};
    for (int i = 1; i < kPages; ++i) {
        const QString copy = Path(QStringLiteral("a4-%1.jpg").arg(i));
        QVERIFY(QFile::copy(first, copy));
        pages.append({QFile::encodeName(copy), 0});
    }
    TextRecognition texts({QStringLiteral("eng")}, kPages);
    for (const TextPage& page : pages)
        texts.Want(page);
    const QString truth = TruthOf(QStringLiteral("phototest"));
    for (const TextPage& page : pages) {
        const std::optional<PageTexts> read = texts.Wait(page, {});
        QVERIFY(read);
        QVERIFY2(read->result == PageTexts::Result::Read, page.path.constData());
        QCOMPARE(read->pictures.size(), 1);
        QStringList words;
        for (const QList<RecognisedWord>& line : read->pictures[0].lines)
            for (const RecognisedWord& word : line)
                words.append(word.text);
        QCOMPARE(words.join(QLatin1Char(' ')), truth);
    }
}

// A PDF document's page goes in as it is, its own text once and no more; each page of
// a file of several pictures gets its own.
void TestSearchableText::aPdfPageKeepsItsOwnTextAndEachPageOfAFileGetsIts()
{
    const QString searchable = Path(QStringLiteral("own.pdf"));
    QCOMPARE(Folivane({QStringLiteral("--text=eng"), QStringLiteral("-o"), searchable,
                       Data(QStringLiteral("phototest.tif"))}),
             0);
    const QString two = Path(QStringLiteral("two.tif"));
    int status = -1;
    Output(QStringLiteral("convert"),
           {Data(QStringLiteral("eurotext.tif")), Data(QStringLiteral("phototest.tif")), two}, &status);
    QCOMPARE(status, 0);
    const QString joined = Path(QStringLiteral("joined.pdf"));
    QCOMPARE(Folivane({QStringLiteral("--text=eng"), QStringLiteral("-o"), joined, two, searchable}), 0);
    const QString text = Collapsed(RawText(joined));
    const QString photo = TruthOf(QStringLiteral("phototest"));
    QCOMPARE(text.count(photo), 2);
    QVERIFY2(text.startsWith(QStringLiteral("The (quick) [brown] {fox} jumps!")), qPrintable(text));
    QVERIFY(text.endsWith(photo + QLatin1Char(' ') + photo));
}

FOLIVANE_IMAGING_TEST_MAIN(TestSearchableText)
#include "tst_searchabletext.moc"
