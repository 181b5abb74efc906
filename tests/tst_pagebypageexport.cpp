// The page-by-page PDF export against the one-wand export that reads every picture into
// one wand and writes them at once: same pages, same order, same pictures.
#include "ImagingTestMain.h"
#include "MagickHandles.h"
#include "PageByPageExport.h"
#include "BatchFixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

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
    void anEmptyListGivesNoPages();

private:
    QTemporaryDir dir;
    QByteArray PathOf(const QString& name) const { return QFile::encodeName(dir.filePath(name)); }
};

namespace {

// Every picture read into one wand, written at once: what the export used to do.
bool OneWandExport(const QList<QByteArray>& sources, const QByteArray& target)
{
    WandPtr wand = NewWand();
    for (const QByteArray& source : sources) {
        MagickReadImage(wand.get(), source.constData());
        MagickSetLastIterator(wand.get());
    }
    return MagickWriteImages(wand.get(), target.constData(), MagickTrue) == MagickTrue;
}

// Width and height of the image on every page, in page order.
QList<QSize> ImageSizes(const QByteArray& path)
{
    QPDF document;
    document.processFile(path.constData());
    QList<QSize> sizes;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        for (auto& [name, image] : page.getImages()) {
            QPDFObjectHandle dictionary = image.getDict();
            sizes.append(QSize(dictionary.getKey("/Width").getIntValueAsInt(),
                               dictionary.getKey("/Height").getIntValueAsInt()));
        }
    }
    return sizes;
}

int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, ColourDistance(a.pixelColor(x, y), b.pixelColor(x, y)));
    return largest;
}

void VerifySameDocument(const QByteArray& ours, const QByteArray& reference)
{
    const QString oursName = QFile::decodeName(ours);
    const QString referenceName = QFile::decodeName(reference);
    QCOMPARE(PdfPageCount(oursName), PdfPageCount(referenceName));
    QCOMPARE(ImageSizes(ours), ImageSizes(reference));
    for (int page = 0; page < PdfPageCount(referenceName); ++page) {
        const QImage mine = RenderPdfPage(oursName, page);
        const QImage theirs = RenderPdfPage(referenceName, page);
        QCOMPARE(mine.size(), theirs.size());
        QVERIFY2(LargestDifference(mine, theirs) <= 2, qPrintable(QStringLiteral("page %1").arg(page)));
    }
}

QColor ColourOf(int slot)
{
    return QColor::fromHsv((slot * 37) % 360, 200 + slot % 56, 150 + (slot * 7) % 106);
}

bool ExportPageByPage(const QList<QByteArray>& sources, const QByteArray& target,
                      QList<int>* failedSlots = nullptr, QString* failure = nullptr)
{
    PageByPageExport run(sources);
    for (int slot = 0; slot < run.SlotCount(); ++slot) {
        if (run.WaitForSlot(slot).outcome != PdfPagePart::Outcome::Written && failedSlots)
            failedSlots->append(slot);
    }
    QString reason;
    const bool joined = run.JoinInto(target, reason);
    if (failure)
        *failure = reason;
    return joined;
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
        if (slot == 5) {
            path = PathOf(QStringLiteral("scan.tiff"));
            QVERIFY(WritePictures(path, {{{90, 120}, Qt::cyan}, {{120, 90}, Qt::magenta}, {{60, 60}, Qt::darkGreen}}));
            pages += 3;
        } else if (slot % 3 == 0) {
            path = PathOf(QStringLiteral("photo%1.jpg").arg(slot));
            QVERIFY(WritePhotoLike(path, {320 + slot, 240 - slot}, slot));
            ++pages;
        } else {
            path = PathOf(QStringLiteral("flat%1.%2").arg(slot).arg(slot % 3 == 1 ? "png" : "gif"));
            QVERIFY(WritePictures(path, {{{40 + 3 * slot, 90 - slot}, ColourOf(slot)}}));
            ++pages;
        }
        sources.append(path);
    }
    const QByteArray ours = PathOf(QStringLiteral("ours.pdf"));
    const QByteArray reference = PathOf(QStringLiteral("reference.pdf"));
    QString failure;
    QVERIFY2(ExportPageByPage(sources, ours, nullptr, &failure), qPrintable(failure));
    QVERIFY(OneWandExport(sources, reference));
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
            QVERIFY(WritePictures(path, {{{30 + slot, 30}, ColourOf(slot)}}));
            readable.append(path);
        } else if (slot % 2 == 0) {
            QFile damaged(QFile::decodeName(path));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("\x89PNG\r\n\x1a\n but nothing after the signature");
        } // an odd broken slot has no file at all
        sources.append(path);
    }
    const QByteArray ours = PathOf(QStringLiteral("gaps%1.pdf").arg(tag));
    QList<int> failedSlots;
    QString failure;
    QVERIFY2(ExportPageByPage(sources, ours, &failedSlots, &failure), qPrintable(failure));
    QCOMPARE(failedSlots, broken);

    // The readable pictures follow each other, in order, as if the others never were.
    const QByteArray reference = PathOf(QStringLiteral("gapsref%1.pdf").arg(tag));
    QVERIFY(OneWandExport(readable, reference));
    QCOMPARE(PdfPageCount(QFile::decodeName(ours)), 20 - broken.size());
    VerifySameDocument(ours, reference);
}

void TestPageByPageExport::anEmptyListGivesNoPages()
{
    const QByteArray ours = PathOf(QStringLiteral("empty.pdf"));
    QString failure;
    QVERIFY2(ExportPageByPage({}, ours, nullptr, &failure), qPrintable(failure));
    QCOMPARE(PdfPageCount(QFile::decodeName(ours)), 0);
}

FOLIVANE_IMAGING_TEST_MAIN(TestPageByPageExport)
#include "tst_pagebypageexport.moc"
