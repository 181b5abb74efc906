// "Save as PDF" to a PDF goes page by page on every core; it must give what the export
// that reads every picture into one wand and writes them at once gives: the same
// pages, in the same order, with the same pictures, and the same reports.
#include "Colours.h"
#include "ExportReports.h"
#include "ExportTexts.h"
#include "ImagingTestMain.h"
#include "PdfPages.h"
#include "PdfSlotPages.h"
#include "Pictures.h"
#include "SaveAsPdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPageByPageExport : public QObject {
    Q_OBJECT
private slots:
    void fortyPagesMatchTheOneWandExport();
    void failuresInTheMiddleAreReportedInSlotOrderWithoutGaps_data();
    void failuresInTheMiddleAreReportedInSlotOrderWithoutGaps();
    void nothingToSaveIsToldPlainlyAndWritesNothing();
    void pagesThatCannotBeWrittenStopTheDocument();
    void onlyPdfNamesGoPageByPage_data();
    void onlyPdfNamesGoPageByPage();

private:
    QTemporaryDir dir_;
    QByteArray PathOf(const QString& name) const { return QFile::encodeName(dir_.filePath(name)); }
};

namespace {

// The size of every page, in page order.
QList<QSize> PageSizes(const QString& path)
{
    QList<QSize> sizes;
    for (int page = 0; page < PdfPageCount(path); ++page)
        sizes.append(PdfPageSize(path, page).toSize());
    return sizes;
}

void VerifySameDocument(const QByteArray& ours, const QByteArray& reference)
{
    const QString oursName = QFile::decodeName(ours);
    const QString referenceName = QFile::decodeName(reference);
    QCOMPARE(PdfPageCount(oursName), PdfPageCount(referenceName));
    QCOMPARE(PageSizes(oursName), PageSizes(referenceName));
    for (int page = 0; page < PdfPageCount(referenceName); ++page) {
        const QImage mine = RenderPdfPage(oursName, page);
        const QImage theirs = RenderPdfPage(referenceName, page);
        QCOMPARE(mine.size(), theirs.size());
        QVERIFY2(DifferenceOfMostPixels(mine, theirs) <= 3, qPrintable(QStringLiteral("page %1").arg(page)));
    }
}

QColor ColourOf(int slot)
{
    return QColor::fromHsv((slot * 37) % 360, 200 + slot % 56, 150 + (slot * 7) % 106);
}

} // namespace

void TestPageByPageExport::fortyPagesMatchTheOneWandExport()
{
    // Photographs (JPEG), flat pictures of many sizes (PNG, GIF) and one multi-page TIFF,
    // so that pages differ in size, compression and colour and any mix-up shows.
    QList<QByteArray> sources;
    int pages = 0;
    for (int slot = 0; pages < 40; ++slot) {
        QByteArray path;
        if (slot == 9) {
            // Turned by its tag: both exports must put it upright.
            path = PathOf(QStringLiteral("turned%1.jpg").arg(slot));
            QVERIFY(WriteOrientedJpeg(QFile::decodeName(path), 300, 200, 6));
            ++pages;
        } else if (slot == 5) {
            path = PathOf(QStringLiteral("scan.tiff"));
            QVERIFY(
                WriteFrames(QFile::decodeName(path),
                            {{{90, 120}, Qt::cyan}, {{120, 90}, Qt::magenta}, {{60, 60}, Qt::darkGreen}}));
            pages += 3;
        } else if (slot % 3 == 0) {
            path = PathOf(QStringLiteral("photo%1.jpg").arg(slot));
            QVERIFY(WritePhotoLike(path, {320 + slot, 240 - slot}, slot));
            ++pages;
        } else {
            path = PathOf(QStringLiteral("flat%1.%2").arg(slot).arg(slot % 3 == 1 ? "png" : "gif"));
            QVERIFY(WriteFrames(QFile::decodeName(path), {{{40 + 3 * slot, 90 - slot}, ColourOf(slot)}}));
            ++pages;
        }
        sources.append(path);
    }
    const QByteArray ours = PathOf(QStringLiteral("ours.pdf"));
    const QByteArray reference = PathOf(QStringLiteral("reference.pdf"));
    QCOMPARE(SaveAsPdfReports(sources, ours), QStringList());
    QCOMPARE(OneWandReports(sources, reference), QStringList());
    QCOMPARE(PdfPageCount(QFile::decodeName(ours)), 40);
    VerifySameDocument(ours, reference);
}

void TestPageByPageExport::failuresInTheMiddleAreReportedInSlotOrderWithoutGaps_data()
{
    QTest::addColumn<QList<int>>("broken");
    QTest::newRow("one picture in the middle is missing") << QList<int>{7};
    QTest::newRow("the first and the last picture are damaged") << QList<int>{0, 19};
    QTest::newRow("several in a row fail while others are encoded beside them")
        << QList<int>{4, 5, 6, 11, 13};
}

void TestPageByPageExport::failuresInTheMiddleAreReportedInSlotOrderWithoutGaps()
{
    QFETCH(QList<int>, broken);
    const QString tag = QString::number(qHash(QTest::currentDataTag()));
    QList<QByteArray> sources;
    QList<QByteArray> readable;
    for (int slot = 0; slot < 20; ++slot) {
        const QByteArray path = PathOf(QStringLiteral("gap%1-%2.png").arg(tag).arg(slot));
        if (!broken.contains(slot)) {
            QVERIFY(WriteFrames(QFile::decodeName(path), {{{30 + slot, 30}, ColourOf(slot)}}));
            readable.append(path);
        } else if (slot % 2 == 0) {
            QFile damaged(QFile::decodeName(path));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("\x89PNG\r\n\x1a\n but nothing after the signature");
        } // an odd broken slot has no file at all
        sources.append(path);
    }
    QStringList expected;
    QList<QByteArray> leftOut;
    for (int slot : broken) {
        expected << ExpectedReadError(sources[slot]);
        leftOut << sources[slot];
    }
    const QByteArray ours = PathOf(QStringLiteral("gaps%1.pdf").arg(tag));
    expected << LeftOutSummaryText(20 - int(broken.size()), ours, leftOut);
    // One box per broken picture (no two in a row fail for the same reason), in slot
    // order, though the pictures around them were encoded on other threads in whatever
    // order they finished; then the one summary.
    QCOMPARE(SaveAsPdfReports(sources, ours), expected);

    // The readable pictures follow each other, in order, as if the others never were.
    const QByteArray reference = PathOf(QStringLiteral("gapsref%1.pdf").arg(tag));
    QCOMPARE(OneWandReports(readable, reference), QStringList());
    QCOMPARE(PdfPageCount(QFile::decodeName(ours)), 20 - broken.size());
    VerifySameDocument(ours, reference);
}

void TestPageByPageExport::nothingToSaveIsToldPlainlyAndWritesNothing()
{
    // An empty list, or one whose pictures have all gone: the user is told so in plain
    // words (not the library's about an empty wand), and a file at the target stays.
    const QByteArray ours = PathOf(QStringLiteral("empty.pdf"));
    QCOMPARE(SaveAsPdfReports({}, ours), QStringList{NoPicturesToSaveText()});
    QVERIFY(!QFile::exists(QFile::decodeName(ours)));

    const QByteArray old("%PDF-1.4 the user's earlier document");
    {
        QFile file(QFile::decodeName(ours));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QByteArray gone = PathOf(QStringLiteral("gone.png"));
    // The same picture twice in a row, gone: one box names both.
    QCOMPARE(SaveAsPdfReports({gone, gone}, ours),
             QStringList({SameReasonText(ExpectedReadError(gone), {QStringLiteral("gone.png")}),
                          NoPicturesToSaveText()}));
    QFile file(QFile::decodeName(ours));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

void TestPageByPageExport::pagesThatCannotBeWrittenStopTheDocument()
{
    // The pages wait in a temporary folder; when none can be made there, no document can
    // be complete, and the library's words say where the write failed.
    const QByteArray picture = PathOf(QStringLiteral("keep.gif")); // one the library writes
    QVERIFY(WriteFrames(QFile::decodeName(picture), {{{40, 30}, Qt::red}}));
    QFile plainFile(dir_.filePath(QStringLiteral("a file, not a folder")));
    QVERIFY(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();

    PdfSlotPages run(Unturned({picture, picture}), plainFile.fileName());
    const SlotOutcome& first = run.WaitForSlot(0);
    QCOMPARE(first.outcome, SlotOutcome::Outcome::NotWritten);
    QCOMPARE(first.reports.size(), 1);
    QVERIFY2(first.reports[0].contains(plainFile.fileName()), qPrintable(first.reports[0]));
    QString failure;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    QVERIFY(!run.JoinInto(out.get(), failure));
    QCOMPARE(failure, first.reports[0]);
}

void TestPageByPageExport::onlyPdfNamesGoPageByPage_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("a name ending in .pdf") << QByteArray("/home/ann/20261218_doc.pdf") << true;
    QTest::newRow("a name ending in .PDF, as the library also takes it") << QByteArray("/tmp/A.PDF") << true;
    QTest::newRow("a TIFF name keeps the one wand") << QByteArray("/tmp/scan.tif") << false;
    QTest::newRow("a PDF name with another extension after it") << QByteArray("/tmp/a.pdf.tif") << false;
    QTest::newRow("a folder named like a PDF") << QByteArray("/tmp/old.pdf/notes") << false;
    QTest::newRow("a name that is only the letters") << QByteArray("/tmp/pdf") << false;
}

void TestPageByPageExport::onlyPdfNamesGoPageByPage()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, pdf);
    QCOMPARE(NamesPdf(target), pdf);
}

FOLIVANE_IMAGING_TEST_MAIN(TestPageByPageExport)
#include "tst_pagebypageexport.moc"
