// PDF documents among the pictures: their pages copied into the saved document as they
// are, in order, turned only by /Rotate; encrypted, damaged and unusual ones never
// crash or hang the save, and what it writes passes qpdf's check.
#include "ImagingTestMain.h"
#include "PageSource.h"
#include "PdfPages.h"
#include "PdfSlotPages.h"
#include "PdfThumbnail.h"
#include "Pictures.h"
#include "SamplePdfs.h"
#include "SourcePdf.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>

class TestPdfInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesGoInOrderWithTheirText();
    void theSummaryCountsADocumentsPages();
    void aTurnChangesOnlyRotate_data();
    void aTurnChangesOnlyRotate();
    void aPageThatGoesInTwiceIsTwoPages();
    void documentsTakenInTurnGoInWhole();
    void encryptedDocumentsOpenWithTheirPassword_data();
    void encryptedDocumentsOpenWithTheirPassword();
    void unusualDocumentsNeverCrashOrHang_data();
    void unusualDocumentsNeverCrashOrHang();
    void onPaperAPageStaysVector();
    void aTileShowsItsPageAndAPageTooSlowAPlainFace();
    void aPageThatTakesAllItCanCostsOnlyItsFace_data();
    void aPageThatTakesAllItCanCostsOnlyItsFace();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Runs the program; its exit status (-1 when it crashed or took longer than 30 s).
    int Run(const QStringList& arguments, QString& told);
    static int Check(const QString& path);
    static QString Text(const QString& path, int page = 0);

    QTemporaryDir dir_;
};

void TestPdfInput::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(WriteSamplePdf(
        Path("a.pdf"),
        {{{595, 842}, 0, "Alpha one"}, {{842, 595}, 90, "Alpha two"}, {{300, 400}, 0, "Alpha three"}}));
    QVERIFY(WriteSamplePdf(Path("b.pdf"), {{{612, 792}, 270, "Bravo one"}, {{200, 200}, 0, "Bravo two"}}));
    QVERIFY(WriteOrientedJpeg(Path("photo.jpg"), 120, 80, 1));
}

namespace {

// The limit is the program's as users run it; the sanitizers' checks of every access
// make the same work several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kTimeLimit = 4 * 30000;
#else
constexpr int kTimeLimit = 30000;
#endif

} // namespace

int TestPdfInput::Run(const QStringList& arguments, QString& told)
{
    QProcess program;
    program.setProgram(QStringLiteral(FOLIVANE_EXECUTABLE));
    program.setArguments(arguments);
    program.start();
    if (!program.waitForFinished(kTimeLimit)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    told = QString::fromLocal8Bit(program.readAllStandardError());
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

int TestPdfInput::Check(const QString& path)
{
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    check.waitForFinished(60000);
    return check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -1;
}

QString TestPdfInput::Text(const QString& path, int page)
{
    QProcess text;
    const QString number = QString::number(page + 1);
    text.start(QStringLiteral("pdftotext"), {"-f", number, "-l", number, path, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

void TestPdfInput::pagesGoInOrderWithTheirText()
{
    QString told;
    const QString out = Path("joined.pdf");
    QCOMPARE(Run({"-o", out, Path("a.pdf"), Path("photo.jpg"), Path("b.pdf")}, told), 0);
    QCOMPARE(told, QString());
    QCOMPARE(Check(out), 0);
    QCOMPARE(PdfPageCount(out), 6);
    const QStringList texts = {"Alpha one", "Alpha two", "Alpha three", "", "Bravo one", "Bravo two"};
    for (int page = 0; page < texts.size(); ++page)
        QCOMPARE(Text(out, page), texts[page]);
    // Each page as its source shows it, its own size and turn kept (poppler draws it).
    const QList<std::pair<QString, int>> sources = {
        {"a.pdf", 0}, {"a.pdf", 1}, {"a.pdf", 2}, {"b.pdf", 0}, {"b.pdf", 1}};
    const QList<int> at = {0, 1, 2, 4, 5};
    for (int i = 0; i < sources.size(); ++i) {
        const QString source = Path(sources[i].first);
        QCOMPARE(PdfPageSize(out, at[i]), PdfPageSize(source, sources[i].second));
        QCOMPARE(RenderPdfPage(out, at[i]), RenderPdfPage(source, sources[i].second));
    }
    // The photo's page carries the file's own bytes.
    QFile photo(Path("photo.jpg"));
    QFile joined(out);
    QVERIFY(photo.open(QIODevice::ReadOnly) && joined.open(QIODevice::ReadOnly));
    QVERIFY(joined.readAll().contains(photo.readAll()));
    // mupdf draws every page too.
    QProcess mupdf;
    mupdf.start(QStringLiteral("mutool"), {"draw", "-q", "-o", Path("drawn-%d.png"), out});
    QVERIFY(mupdf.waitForFinished(60000));
    QCOMPARE(mupdf.exitCode(), 0);
    QCOMPARE(QImage(Path("drawn-1.png")).size(), QSize(595, 842));
    QCOMPARE(QImage(Path("drawn-2.png")).size(), QSize(595, 842)); // 842 x 595 turned by 90
}

// A document of three pages counts three in the summary of what was saved, as the
// document written holds them.
void TestPdfInput::theSummaryCountsADocumentsPages()
{
    QString told;
    const QString out = Path("counted.pdf");
    QCOMPARE(Run({"-o", out, Path("a.pdf"), Path("photo.jpg"), Path("missing.jpg")}, told), 1);
    QCOMPARE(PdfPageCount(out), 4);
    QVERIFY2(told.contains(QStringLiteral("Pages saved to counted.pdf: 4.")), qPrintable(told));
}

void TestPdfInput::aTurnChangesOnlyRotate_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("quarterTurns");
    QTest::addColumn<int>("rotate");
    QTest::newRow("upright page, a quarter") << 0 << 1 << 90;
    QTest::newRow("page turned 90, a quarter") << 1 << 1 << 180;
    QTest::newRow("page turned 90, three quarters") << 1 << 3 << 0;
    QTest::newRow("upright page, a half") << 2 << 2 << 180;
}

void TestPdfInput::aTurnChangesOnlyRotate()
{
    QFETCH(int, page);
    QFETCH(int, quarterTurns);
    QFETCH(int, rotate);
    const QByteArray source = QFile::encodeName(Path("a.pdf"));
    PdfSlotPages pages({PageSource(source, quarterTurns, page)});
    const QString out = Path("turned.pdf");
    std::FILE* file = std::fopen(QFile::encodeName(out).constData(), "wb");
    QVERIFY(file);
    QString failure;
    const bool joined = pages.JoinInto(file, failure);
    std::fclose(file);
    QVERIFY2(joined, qPrintable(failure));
    QCOMPARE(Check(out), 0);
    int written = -1;
    const QByteArray turned = PageWithoutTurn(out, 0, &written);
    QCOMPARE(written, rotate);
    QVERIFY(!turned.isEmpty());
    QCOMPARE(turned, PageWithoutTurn(Path("a.pdf"), page));
    QCOMPARE(Text(out), Text(Path("a.pdf"), page));
}

void TestPdfInput::aPageThatGoesInTwiceIsTwoPages()
{
    const QByteArray source = QFile::encodeName(Path("b.pdf"));
    PdfSlotPages pages({PageSource(source, 0, 1), PageSource(source, 1, 1), PageSource(source, 0, 0)});
    const QString out = Path("twice.pdf");
    std::FILE* file = std::fopen(QFile::encodeName(out).constData(), "wb");
    QVERIFY(file);
    QString failure;
    QVERIFY(pages.JoinInto(file, failure));
    std::fclose(file);
    QCOMPARE(Check(out), 0);
    QCOMPARE(PdfPageCount(out), 3);
    int first = -1;
    int second = -1;
    PageWithoutTurn(out, 0, &first);
    PageWithoutTurn(out, 1, &second);
    QCOMPARE(first, 0);
    QCOMPARE(second, 90);
    QCOMPARE(Text(out, 2), QStringLiteral("Bravo one"));
}

void TestPdfInput::documentsTakenInTurnGoInWhole()
{
    // Each source is let go once its last page is copied: pages taken from two documents
    // in turn, each one's last page after the other's, must all be there, with their text
    // and their pictures' streams; a second join of the same pages is told, in words.
    const QByteArray a = QFile::encodeName(Path("a.pdf"));
    const QByteArray b = QFile::encodeName(Path("b.pdf"));
    PdfSlotPages pages({PageSource(a, 0, 0), PageSource(b, 0, 0), PageSource(a, 0, 1), PageSource(b, 0, 1),
                        PageSource(a, 0, 2)});
    const QString out = Path("inturn.pdf");
    std::FILE* file = std::fopen(QFile::encodeName(out).constData(), "wb");
    QVERIFY(file);
    QString failure;
    QVERIFY2(pages.JoinInto(file, failure), qPrintable(failure));
    std::fclose(file);
    QCOMPARE(Check(out), 0);
    QCOMPARE(PdfPageCount(out), 5);
    const QList<std::pair<QString, int>> expected{
        {"a.pdf", 0}, {"b.pdf", 0}, {"a.pdf", 1}, {"b.pdf", 1}, {"a.pdf", 2}};
    for (int page = 0; page < 5; ++page)
        QCOMPARE(Text(out, page), Text(Path(expected[page].first), expected[page].second));
    const QStringList errors = PdfRenderErrors(out);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));

    // Joined again (a save writes its document again without a picture that changed
    // meanwhile): the sources let go after the first join are read again.
    const QString second = Path("again.pdf");
    std::FILE* again = std::fopen(QFile::encodeName(second).constData(), "wb");
    QVERIFY(again);
    QVERIFY2(pages.JoinInto(again, failure), qPrintable(failure));
    std::fclose(again);
    QCOMPARE(Check(second), 0);
    QCOMPARE(PdfPageCount(second), 5);
    for (int page = 0; page < 5; ++page)
        QCOMPARE(Text(second, page), Text(Path(expected[page].first), expected[page].second));
}

void TestPdfInput::encryptedDocumentsOpenWithTheirPassword_data()
{
    QTest::addColumn<int>("encryption");
    QTest::newRow("owner password only") << int(SampleEncryption::OwnerOnly);
    QTest::newRow("RC4 40 bits (R2)") << int(SampleEncryption::R2);
    QTest::newRow("RC4 128 bits (R3)") << int(SampleEncryption::R3);
    QTest::newRow("RC4 128 bits (R4)") << int(SampleEncryption::R4Rc4);
    QTest::newRow("AES 128 bits (R4)") << int(SampleEncryption::R4Aes);
    QTest::newRow("AES 256 bits (R5)") << int(SampleEncryption::R5);
    QTest::newRow("AES 256 bits (R6)") << int(SampleEncryption::R6);
}

void TestPdfInput::encryptedDocumentsOpenWithTheirPassword()
{
    QFETCH(int, encryption);
    const QString source = Path(QStringLiteral("locked-%1.pdf").arg(encryption));
    QVERIFY(WriteSamplePdf(source, {{{300, 300}, 0, "Locked one"}, {{300, 300}, 0, "Locked two"}}, false,
                           SampleEncryption(encryption)));
    const QString out = Path("unlocked.pdf");
    QString told;
    if (SampleEncryption(encryption) == SampleEncryption::OwnerOnly) {
        QCOMPARE(Run({"-o", out, source}, told), 0);
    } else {
        // Without a password, or with a wrong one, it is told and left out.
        QCOMPARE(Run({"-o", out, Path("photo.jpg"), source}, told), 1);
        QVERIFY2(told.contains(QStringLiteral("needs a password")), qPrintable(told));
        QCOMPARE(PdfPageCount(out), 1);
        QCOMPARE(Run({"-o", out, "--password", "wrong", Path("photo.jpg"), source}, told), 1);
        QVERIFY2(told.contains(QStringLiteral("password does not open")), qPrintable(told));
        QCOMPARE(Run({"-o", out, "--password=secret", source}, told), 0);
    }
    QCOMPARE(told, QString());
    QCOMPARE(Check(out), 0);
    QCOMPARE(PdfPageCount(out), 2);
    QCOMPARE(Text(out, 1), QStringLiteral("Locked two"));
    // The document written is not encrypted, and its information is ours.
    QCOMPARE(PdfInformation(out, QStringLiteral("Title")), QStringLiteral("unlocked"));
}

void TestPdfInput::unusualDocumentsNeverCrashOrHang_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("pagesGoIn");
    QTest::newRow("cut short") << "cut" << false;
    QTest::newRow("broken cross-reference table") << "broken-xref" << true;
    QTest::newRow("no cross-reference table") << "no-xref" << true;
    QTest::newRow("wrong stream lengths") << "lengths" << true;
    QTest::newRow("loop in the page tree") << "loop" << false;
    QTest::newRow("object streams") << "object-streams" << true;
    QTest::newRow("a page of 100,000 tiny objects") << "tiny" << true;
    QTest::newRow("not a PDF at all") << "text" << false;
    QTest::newRow("empty") << "empty" << false;
}

void TestPdfInput::unusualDocumentsNeverCrashOrHang()
{
    QFETCH(QString, kind);
    QFETCH(bool, pagesGoIn);
    const QString source = Path(kind + QStringLiteral(".pdf"));
    const QList<SamplePage> pages = {{{400, 300}, 0, "Odd one"}, {{300, 400}, 0, "Odd two"}};
    const QString plain = Path(QStringLiteral("plain-%1.pdf").arg(kind));
    QVERIFY(WriteSamplePdf(plain, pages));
    QFile file(plain);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    if (kind == "cut") {
        bytes.truncate(bytes.size() / 3);
    } else if (kind == "broken-xref") {
        bytes.replace("xref\n", "xrfe\n");
    } else if (kind == "no-xref") {
        bytes.truncate(bytes.lastIndexOf("xref\n"));
    } else if (kind == "lengths") {
        const qsizetype length = bytes.indexOf("/Length ");
        QVERIFY(length > 0);
        bytes.insert(length + 8, "9");
    } else if (kind == "loop") {
        QVERIFY(WritePageTreeLoopPdf(source));
    } else if (kind == "object-streams") {
        QVERIFY(WriteSamplePdf(source, pages, true));
    } else if (kind == "tiny") {
        QVERIFY(WriteSamplePdf(source, pages, true, SampleEncryption::None, 100000));
    } else if (kind == "text") {
        bytes = "Dear diary,\n";
    } else if (kind == "empty") {
        bytes.clear();
    }
    if (kind != "loop" && kind != "object-streams" && kind != "tiny") {
        QFile damaged(source);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
    }
    const QString out = Path(QStringLiteral("out-%1.pdf").arg(kind));
    QString told;
    QElapsedTimer timer;
    timer.start();
    const int status = Run({"-o", out, Path("photo.jpg"), source}, told);
    QVERIFY2(
        status == 0 || status == 1,
        qPrintable(QStringLiteral("status %1 after %2 ms: %3").arg(status).arg(timer.elapsed()).arg(told)));
    QCOMPARE(Check(out), 0);
    if (pagesGoIn) {
        QVERIFY2(PdfPageCount(out) > 1, qPrintable(told));
        QCOMPARE(Text(out, 1), QStringLiteral("Odd one"));
    } else {
        QCOMPARE(status, 1);
        QCOMPARE(PdfPageCount(out), 1);
        QVERIFY2(told.contains(QStringLiteral("could not be read")), qPrintable(told));
    }
    // A repaired document is told as such.
    if (kind == "broken-xref" || kind == "no-xref" || kind == "lengths")
        QVERIFY2(told.contains(QStringLiteral("repaired")), qPrintable(told));
}

void TestPdfInput::onPaperAPageStaysVector()
{
    const QString out = Path("a4.pdf");
    QString told;
    QCOMPARE(Run({"-o", out, "--paper", "a4", Path("b.pdf")}, told), 0);
    QCOMPARE(Check(out), 0);
    QCOMPARE(PdfPageCount(out), 2);
    // The sheet takes the shape of the page as it shows, turned by its own /Rotate.
    QCOMPARE(PdfPageSize(out, 0).toSize(), QSize(842, 595));
    QCOMPARE(PdfPageSize(out, 1).toSize(), QSize(595, 842));
    QCOMPARE(Text(out, 0), QStringLiteral("Bravo one"));
    // Drawn as a form, not as a picture: the document holds no image.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {"-list", out});
    QVERIFY(images.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), 2);
    // The layout's choices hold for a document's pages as for pictures: both on portrait
    // A5 sheets, the landscape page as wide as the sheet without a margin.
    const QString a5 = Path("a5.pdf");
    QCOMPARE(
        Run({"-o", a5, "--paper", "a5", "--orientation", "portrait", "--margin", "0", Path("b.pdf")}, told),
        0);
    QCOMPARE(PdfPageCount(a5), 2);
    QCOMPARE(PdfPageSize(a5, 0).toSize(), QSize(420, 595));
    QCOMPARE(PdfPageSize(a5, 1).toSize(), QSize(420, 595));
    QCOMPARE(Text(a5, 0), QStringLiteral("Bravo one"));
}

void TestPdfInput::aTileShowsItsPageAndAPageTooSlowAPlainFace()
{
    const QByteArray source = QFile::encodeName(Path("a.pdf"));
    const PdfDocumentPages count = CountPdfPages(source);
    QCOMPARE(count.outcome, PdfDocumentPages::Outcome::Opened);
    QCOMPARE(count.pages, 3);
    // The second page, 842 x 595 turned by its own /Rotate, stands upright; at twice the
    // pixels for a screen of two device pixels to the point.
    const DecodedThumbnail drawn = DecodePdfThumbnail(source, 1, {}, 2.0);
    QVERIFY(drawn.read);
    QCOMPARE(drawn.size, QSize(106, 150));
    QCOMPARE(drawn.pixels.size(), QSize(212, 300));
    // Its blue square stands where the page's own turn puts it: at the top left.
    QCOMPARE(QColor(drawn.pixels.pixel(6, 6)), QColor(Qt::blue));
    QCOMPARE(QColor(drawn.pixels.pixel(200, 290)), QColor(Qt::white));
    // No time at all to draw: a plain face, and still a page that goes in.
    const DecodedThumbnail late = DecodePdfThumbnail(source, 0, {}, 1.0, 0.0);
    QVERIFY(late.read);
    QVERIFY(late.errorText.isEmpty());
    QCOMPARE(late.pixels.size(), QSize(106, 150));
    QCOMPARE(QColor(late.pixels.pixel(5, 140)), QColor(0xd8, 0xd8, 0xd8));
    // A page it does not have, and a document that needs a password.
    QVERIFY(!DecodePdfThumbnail(source, 3, {}).read);
    QVERIFY(
        WriteSamplePdf(Path("locked-tile.pdf"), {{{300, 300}, 0, "Locked"}}, false, SampleEncryption::R4Aes));
    const QByteArray locked = QFile::encodeName(Path("locked-tile.pdf"));
    QCOMPARE(CountPdfPages(locked).outcome, PdfDocumentPages::Outcome::NeedsPassword);
    QCOMPARE(CountPdfPages(locked, "guess").outcome, PdfDocumentPages::Outcome::WrongPassword);
    QCOMPARE(CountPdfPages(locked, "secret").pages, 1);
    QVERIFY(DecodePdfThumbnail(locked, 0, "secret").read);
}

void TestPdfInput::aPageThatTakesAllItCanCostsOnlyItsFace_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("a font of 1.5 GB") << static_cast<int>(HostilePdf::HugeFont);
    QTest::newRow("a picture of 20000 x 20000") << static_cast<int>(HostilePdf::HugeImage);
    QTest::newRow("forms nested without end") << static_cast<int>(HostilePdf::NestedForms);
}

void TestPdfInput::aPageThatTakesAllItCanCostsOnlyItsFace()
{
    QFETCH(int, kind);
    const QString name = Path(QStringLiteral("hostile-%1.pdf").arg(kind));
    QVERIFY(WriteHostilePdf(name, static_cast<HostilePdf>(kind)));
    const QByteArray source = QFile::encodeName(name);
    const PdfDocumentPages count = CountPdfPages(source);
    QCOMPARE(count.outcome, PdfDocumentPages::Outcome::Opened);
    QCOMPARE(count.pages, 1);
    QElapsedTimer clock;
    clock.start();
    // Drawn, or given a plain face when the drawer crashed, ran out of memory or time:
    // a page either way, at its tile's size, within the time given and a little more.
    const DecodedThumbnail thumbnail = DecodePdfThumbnail(source, 0, {}, 1.0, 2.0);
    QVERIFY(clock.elapsed() < 6000);
    QVERIFY(thumbnail.read);
    QCOMPARE(thumbnail.size, QSize(112, 150));
    QCOMPARE(thumbnail.pixels.size(), QSize(112, 150));
    // The renderer's memory was never this process's: at no time did it hold the
    // document's gigabytes.
    rusage used{};
    QCOMPARE(getrusage(RUSAGE_SELF, &used), 0);
    QVERIFY2(used.ru_maxrss < 700 * 1024, qPrintable(QString::number(used.ru_maxrss)));
    // The next page is drawn again as it should be.
    const DecodedThumbnail next = DecodePdfThumbnail(QFile::encodeName(Path("a.pdf")), 1, {}, 1.0);
    QCOMPARE(QColor(next.pixels.pixel(3, 3)), QColor(Qt::blue));
}

FOLIVANE_IMAGING_TEST_MAIN(TestPdfInput)
#include "tst_pdfinput.moc"
