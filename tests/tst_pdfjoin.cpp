// Joining page documents: every page of every part, in the order of the parts, with
// each image stream copied byte for byte.
#include "Colours.h"
#include "ImagingTestMain.h"
#include "MagickHandles.h"
#include "PassThroughPicture.h"
#include "PdfJoin.h"
#include "PdfPages.h"
#include "PdfTexts.h"
#include "Pictures.h"
#include "SplicingOutput.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <functional>
#include <optional>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestPdfJoin : public QObject {
    Q_OBJECT
private slots:
    void joinsPartsInTheOrderGiven_data();
    void joinsPartsInTheOrderGiven();
    void copiesImageStreamsUnchanged();
    void theDocumentHasTheHighestVersionOfItsParts();
    void reportsAPartThatIsNoPdf();
    void joinsMorePartsThanFilesMayBeOpenAtOnce();
    void picturesCopiedOnTheWayLeaveAnExactTable_data();
    void picturesCopiedOnTheWayLeaveAnExactTable();
    void aStopEndsTheWritingWhereItStands_data();
    void aStopEndsTheWritingWhereItStands();
    void picturesHoldingATablesWordsGoInAsTheyAre_data();
    void picturesHoldingATablesWordsGoInAsTheyAre();
    void aDocumentNotAsExpectedIsRefused_data();
    void aDocumentNotAsExpectedIsRefused();

private:
    QTemporaryDir dir_;
    // Gives the path of the new document, or an empty array when it could not be written.
    QByteArray MakePart(const QString& name, const QList<Frame>& pictures);
};

namespace {

// The five frames differ in both size and colour, so a page that lands in the wrong place shows up
// in either check.
const Frame kRed{{100, 50}, Qt::red};
const Frame kGreen{{120, 60}, Qt::green};
const Frame kBlue{{80, 90}, Qt::blue};
const Frame kYellow{{64, 64}, Qt::yellow};
const Frame kBlack{{30, 70}, Qt::black};

// The raw (still encoded) bytes of every image, page by page, in page order.
QList<QByteArray> RawImages(const QByteArray& path)
{
    QPDF document;
    document.processFile(path.constData());
    QList<QByteArray> images;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        // Looks only at images in the page's own resources, in the order of their resource names,
        // because the map is sorted by key.
        for (auto& [name, image] : page.getImages()) {
            // Raw data is taken before any filter is undone, so a stream that was decoded and
            // encoded again would compare as different. The bytes are copied because the buffer
            // lasts only for this turn of the loop.
            auto buffer = image.getRawStreamData();
            images.append(QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                                     static_cast<qsizetype>(buffer->getSize())));
        }
    }
    return images;
}

// The join into a plain file, as a test may write it.
bool Join(const QList<QByteArray>& parts, const QByteArray& target, QString& failure,
          const std::function<bool()>& stopped = {})
{
    std::FILE* out = std::fopen(target.constData(), "wb");
    if (!out) {
        failure = QStringLiteral("cannot open the test's own file");
        return false;
    }
    const bool joined = JoinPdfFiles(QList<PdfJoinPart>(parts.begin(), parts.end()), out, failure, {},
                                     Paper::Picture, stopped);
    return std::fclose(out) == 0 && joined;
}

// What is wrong with the document's cross-reference table, if anything: every object
// it lists must begin where it says, and the table where the file's end says it is.
QString TableFaults(const QByteArray& document)
{
    // Searched from the end, since the same word could occur earlier in the file, for instance
    // inside stream data.
    const qsizetype start = document.lastIndexOf("startxref\n");
    if (start < 0)
        return QStringLiteral("no startxref");
    // The 10 skips "startxref" and its newline. Text that is no number becomes 0, where no table
    // begins in a PDF, so the next check reports it.
    const qsizetype table = document.mid(start + 10).split('\n').value(0).toLongLong();
    if (!document.mid(table).startsWith("xref\n"))
        return QStringLiteral("startxref %1 is not the table").arg(table);
    qsizetype at = table + 5;
    QStringList faults;
    while (!document.mid(at, 7).startsWith("trailer")) {
        const qsizetype lineEnd = document.indexOf('\n', at);
        // A subsection header holds the first object number and the count: "0 7" announces entries
        // for objects 0 to 6.
        const QList<QByteArray> header = document.mid(at, lineEnd - at).split(' ');
        if (lineEnd < 0 || header.size() != 2)
            return QStringLiteral("a subsection header is not as it should be");
        at = lineEnd + 1;
        const int first = header[0].toInt();
        // Entries have a fixed length of 20 bytes: ten digits of offset, a space, five digits of
        // generation, a space, the kind, and a two-byte line end. The kind is therefore at index
        // 10 + 1 + 5 + 1 = 17.
        for (int object = first; object < first + header[1].toInt(); ++object, at += 20) {
            const QByteArray entry = document.mid(at, 20);
            if (entry.size() < 20)
                return QStringLiteral("the table is cut short");
            // Free entries, object 0 among them, have no object in the file to look for.
            if (entry[17] != 'n')
                continue;
            const qsizetype offset = entry.left(10).toLongLong();
            // Generation 0 is expected throughout: if the entry for object 4 says 0000000215, the
            // bytes from 215 on must read "4 0 obj".
            if (!document.mid(offset).startsWith(QByteArray::number(object) + " 0 obj"))
                faults << QStringLiteral("object %1 is not at %2").arg(object).arg(offset);
        }
    }
    return faults.join(QStringLiteral("; "));
}

// The raw bytes of every image, forms' images too, page by page.
QList<QByteArray> RawImagesWithin(const QByteArray& path)
{
    QPDF document;
    document.processFile(path.constData());
    QList<QByteArray> images;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        // The true makes qpdf descend into form XObjects, which RawImages does not do.
        page.forEachImage(true, [&](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string&) {
            auto buffer = image.getRawStreamData();
            images.append(QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                                     static_cast<qsizetype>(buffer->getSize())));
        });
    }
    return images;
}

// The picture's data as its file holds it.
QByteArray DataOf(const PassThroughPicture& picture)
{
    QFile file(QFile::decodeName(picture.source));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data;
    // The data may lie in several pieces of the file; they are joined in list order, leaving out
    // whatever lies between them.
    for (const PassThroughPicture::ByteRange& range : picture.data) {
        file.seek(range.offset);
        data += file.read(range.length);
    }
    return data;
}

// What a document's table, its trailer and its end look like, as text a picture's data
// may hold: the join must find the document's own by its structure, never by such words.
const QByteArray kTableWords = "endobj\nxref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1 >>\n"
                               "startxref\n9\n%%EOF\n";

// The JPEG with a comment of `text` put in after its start.
bool WriteCommented(const QString& path, const QByteArray& jpeg, const QByteArray& text)
{
    QFile file(path);
    if (!jpeg.startsWith("\xff\xd8") || !file.open(QIODevice::WriteOnly))
        return false;
    const int length = int(text.size()) + 2;
    const QByteArray comment = QByteArray("\xff\xfe", 2) + char(length >> 8) + char(length & 0xff) + text;
    return file.write(jpeg.left(2) + comment + jpeg.mid(2)) == jpeg.size() + comment.size();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// qpdf's own check: its exit status (0 when it finds nothing wrong, 3 with warnings) and
// what it says.
int QpdfCheck(const QString& path, QString& told)
{
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!check.waitForFinished(60000))
        return -1;
    told = QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError());
    return check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -1;
}

} // namespace

QByteArray TestPdfJoin::MakePart(const QString& name, const QList<Frame>& pictures)
{
    const QByteArray path = QFile::encodeName(dir_.filePath(name));
    if (!WriteFrames(QFile::decodeName(path), pictures))
        return {};
    return path;
}

void TestPdfJoin::joinsPartsInTheOrderGiven_data()
{
    QTest::addColumn<QList<QList<Frame>>>("parts");
    QTest::newRow("one part of one page is copied whole") << QList<QList<Frame>>{{kRed}};
    QTest::newRow("single pages follow the order of the parts")
        << QList<QList<Frame>>{{kBlue}, {kRed}, {kGreen}};
    // A multi-page part must keep its own page order at its place among the others.
    QTest::newRow("a part of several pages stays together in its own order")
        << QList<QList<Frame>>{{kYellow}, {kRed, kGreen, kBlue}, {kBlack}};
    QTest::newRow("the same picture twice gives two pages") << QList<QList<Frame>>{{kGreen}, {kGreen}};
}

void TestPdfJoin::joinsPartsInTheOrderGiven()
{
    QFETCH(QList<QList<Frame>>, parts);
    QList<QByteArray> paths;
    QList<Frame> expected;
    for (int i = 0; i < parts.size(); ++i) {
        paths.append(MakePart(QStringLiteral("part%1.pdf").arg(i), parts[i]));
        QVERIFY(!paths.back().isEmpty());
        expected += parts[i];
    }
    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("joined.pdf")));
    QString failure;
    QVERIFY2(Join(paths, target, failure), qPrintable(failure));

    const QString reader = QFile::decodeName(target);
    QCOMPARE(PdfPageCount(reader), expected.size());
    for (int page = 0; page < expected.size(); ++page) {
        QCOMPARE(PdfPageSize(reader, page).toSize(), expected[page].size);
        const QImage rendered = RenderPdfPage(reader, page);
        const QColor centre = rendered.pixelColor(rendered.width() / 2, rendered.height() / 2);
        QVERIFY2(ColourDistance(centre, expected[page].colour) <= 2,
                 qPrintable(QStringLiteral("page %1 shows %2").arg(page).arg(centre.name())));
    }
}

void TestPdfJoin::copiesImageStreamsUnchanged()
{
    // A photograph is stored as JPEG data; decoding and encoding it again would lose
    // quality and time, so the joined document must carry the very same bytes.
    const QByteArray photo = QFile::encodeName(dir_.filePath(QStringLiteral("photo.jpg")));
    QVERIFY(WritePhotoLike(photo, {640, 480}, 3));
    const QByteArray photoPart = QFile::encodeName(dir_.filePath(QStringLiteral("photo.pdf")));
    {
        WandPtr wand = NewWand();
        QVERIFY(MagickReadImage(wand.get(), photo.constData()) == MagickTrue);
        QVERIFY(MagickWriteImages(wand.get(), photoPart.constData(), MagickTrue) == MagickTrue);
    }
    const QByteArray plainPart = MakePart(QStringLiteral("plain.pdf"), {kRed, kBlue});
    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("both.pdf")));
    QString failure;
    QVERIFY2(Join({plainPart, photoPart}, target, failure), qPrintable(failure));

    QList<QByteArray> expected = RawImages(plainPart) + RawImages(photoPart);
    QCOMPARE(expected.size(), 3);
    QCOMPARE(RawImages(target), expected);
}

void TestPdfJoin::theDocumentHasTheHighestVersionOfItsParts()
{
    // A picture with transparency gets a soft mask, which needs PDF 1.4; a reader may
    // refuse what a document of an older version says it does not hold.
    const QByteArray plain = MakePart(QStringLiteral("plain13.pdf"), {kRed});
    const QByteArray masked = QFile::encodeName(dir_.filePath(QStringLiteral("masked.pdf")));
    QVERIFY(WriteCanvas(QFile::decodeName(masked), 40, 30, "rgba(0,0,255,0.5)"));
    QPDF maskedPart;
    maskedPart.processFile(masked.constData());
    QCOMPARE(maskedPart.getPDFVersion(), std::string("1.4"));
    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("versions.pdf")));
    QString failure;
    QVERIFY2(Join({plain, masked, plain}, target, failure), qPrintable(failure));
    QPDF joined;
    joined.processFile(target.constData());
    QCOMPARE(joined.getPDFVersion(), std::string("1.4"));
}

void TestPdfJoin::reportsAPartThatIsNoPdf()
{
    const QByteArray good = MakePart(QStringLiteral("good.pdf"), {kRed});
    const QByteArray bad = QFile::encodeName(dir_.filePath(QStringLiteral("bad.pdf")));
    QFile file(QFile::decodeName(bad));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a document");
    file.close();
    QString failure;
    QVERIFY(!Join({good, bad}, QFile::encodeName(dir_.filePath(QStringLiteral("out.pdf"))), failure));
    QVERIFY(!failure.isEmpty());
}

void TestPdfJoin::joinsMorePartsThanFilesMayBeOpenAtOnce()
{
    // A long album has more pages than a process may hold files open; the join must not
    // keep every part open until the end.
    QList<QByteArray> parts;
    for (int i = 0; i < 150; ++i) {
        parts.append(MakePart(QStringLiteral("many%1.pdf").arg(i), {{{20 + i, 20}, Qt::blue}}));
        QVERIFY(!parts.back().isEmpty());
    }
    const int openNow = static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size());
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &saved) == 0);
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(openNow + 40);
    QVERIFY(setrlimit(RLIMIT_NOFILE, &lowered) == 0);
    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("many.pdf")));
    QString failure;
    const bool joined = Join(parts, target, failure);
    setrlimit(RLIMIT_NOFILE, &saved);
    QVERIFY2(joined, qPrintable(failure));
    const QString reader = QFile::decodeName(target);
    QCOMPARE(PdfPageCount(reader), 150);
    QCOMPARE(PdfPageSize(reader, 149).toSize(), QSize(169, 20));
}

void TestPdfJoin::picturesCopiedOnTheWayLeaveAnExactTable_data()
{
    QTest::addColumn<int>("paper");
    QTest::newRow("pages of the pictures' size") << int(Paper::Picture);
    QTest::newRow("pages on A4") << int(Paper::A4);
}

void TestPdfJoin::picturesCopiedOnTheWayLeaveAnExactTable()
{
    // Large pictures' data is copied from the files as the document goes out, small
    // pictures' through qpdf, a page document's through qpdf: mixed, and one picture
    // twice, every stream and every offset must still be right.
    QFETCH(int, paper);
    const QString big = dir_.filePath(QStringLiteral("big.jpg"));
    const QString small = dir_.filePath(QStringLiteral("small.jpg"));
    const QString screen = dir_.filePath(QStringLiteral("screen.png"));
    QVERIFY(WriteNoise(big, 400));
    QVERIFY(WriteCanvas(small, 40, 30, "teal"));
    QVERIFY(WriteNoise(screen, 300));
    const QByteArray document = MakePart(QStringLiteral("document.pdf"), {kRed, kGreen});
    QList<PdfJoinPart> parts;
    QList<QByteArray> expected;
    for (const QString& path : {big, small, screen, big}) {
        const std::optional<PassThroughPicture> picture = PassThroughOf(QFile::encodeName(path));
        QVERIFY2(picture, qPrintable(path));
        parts.append(*picture);
        expected.append(DataOf(*picture));
    }
    QVERIFY(expected[0].size() > 64 * 1024 && expected[2].size() > 64 * 1024
            && expected[1].size() < 64 * 1024);
    parts.insert(2, document);
    expected.insert(2, RawImages(document)[0]);
    expected.insert(3, RawImages(document)[1]);

    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("mixed.pdf")));
    std::FILE* out = std::fopen(target.constData(), "wb");
    QVERIFY(out);
    QString failure;
    const bool joined = JoinPdfFiles(parts, out, failure, QStringLiteral("mixed"), Paper(paper));
    QCOMPARE(std::fclose(out), 0);
    QVERIFY2(joined, qPrintable(failure));

    QFile written(QFile::decodeName(target));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString faults = TableFaults(written.readAll());
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    QPDF reread;
    reread.processFile(target.constData());
    QVERIFY(!reread.anyWarnings());
    QCOMPARE(RawImagesWithin(target), expected);
    QCOMPARE(PdfPageCount(QFile::decodeName(target)), 6);
}

void TestPdfJoin::aStopEndsTheWritingWhereItStands_data()
{
    // Zero or more is the number of times the join is told to go on; a negative number divides the
    // count of a whole run, so -2 means half of it.
    QTest::addColumn<int>("goOnFor");
    QTest::newRow("stopped before anything is written") << 0;
    QTest::newRow("stopped after a few writes") << 3;
    QTest::newRow("stopped in the middle") << -2;
}

void TestPdfJoin::aStopEndsTheWritingWhereItStands()
{
    QList<QByteArray> parts;
    for (int i = 0; i < 12; ++i) {
        parts.append(MakePart(QStringLiteral("stopped%1.pdf").arg(i), {{{200 + i, 200}, Qt::red}}));
        QVERIFY(!parts.back().isEmpty());
    }
    const QByteArray whole = QFile::encodeName(dir_.filePath(QStringLiteral("whole.pdf")));
    int asked = 0;
    QString failure;
    QVERIFY2(Join(parts, whole, failure, [&] { return ++asked < 0; }), qPrintable(failure));
    QVERIFY(asked > 6);
    const qint64 wholeSize = QFileInfo(QFile::decodeName(whole)).size();

    QFETCH(int, goOnFor);
    const int writes = goOnFor >= 0 ? goOnFor : asked / -goOnFor;
    int askedNow = 0;
    const QByteArray cut = QFile::encodeName(dir_.filePath(QStringLiteral("cut.pdf")));
    QVERIFY(!Join(parts, cut, failure, [&] { return ++askedNow > writes; }));
    QVERIFY(!failure.isEmpty());
    // Nothing more is written once it said stop.
    QCOMPARE(askedNow, writes + 1);
    QVERIFY(QFileInfo(QFile::decodeName(cut)).size() < wholeSize);
}

void TestPdfJoin::picturesHoldingATablesWordsGoInAsTheyAre_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("JPEGs whose comment holds them") << QStringLiteral("jpg");
    QTest::newRow("PNGs whose rows, stored as they are, hold them") << QStringLiteral("png");
}

void TestPdfJoin::picturesHoldingATablesWordsGoInAsTheyAre()
{
    // A photo copied on the way out, then 80 small pictures that go through qpdf, each
    // holding in its own data what a cross-reference table and a trailer look like: the
    // document's own table is found by its structure, never by such words.
    QFETCH(QString, kind);
    const QString plainBig = dir_.filePath(QStringLiteral("plain-big.jpg"));
    const QString big = dir_.filePath(QStringLiteral("words-big.jpg"));
    QVERIFY(WriteNoise(plainBig, 400));
    QVERIFY(WriteCommented(big, ReadAll(plainBig), kTableWords));
    const QString small = dir_.filePath(QStringLiteral("words-small.") + kind);
    if (kind == QLatin1String("jpg")) {
        const QString plainSmall = dir_.filePath(QStringLiteral("plain-small.jpg"));
        QVERIFY(WriteCanvas(plainSmall, 40, 30, "teal"));
        QVERIFY(WriteCommented(small, ReadAll(plainSmall), kTableWords));
    } else {
        const QByteArray row = QByteArray(1, '\0') + kTableWords;
        QByteArray rows;
        for (int line = 0; line < 6; ++line)
            rows += row;
        QVERIFY(WriteHandMadePng(small, {int(kTableWords.size()), 6}, 8, 0, {}, rows, 0));
    }
    QList<PdfJoinPart> parts;
    QList<QByteArray> expected;
    for (int page = 0; page <= 80; ++page) {
        const std::optional<PassThroughPicture> picture = PassThroughOf(
            QFile::encodeName(page == 0 ? big : small));
        QVERIFY2(picture, qPrintable(page == 0 ? big : small));
        parts.append(*picture);
        expected.append(DataOf(*picture));
        QVERIFY(expected.back().contains(kTableWords));
    }
    QVERIFY(expected[0].size() > 64 * 1024 && expected[1].size() < 64 * 1024);
    // And pages of a document after them, which once were held back and looked through
    // again at every write from the last such words on.
    const QByteArray document = MakePart(QStringLiteral("after-words.pdf"), {kRed, kGreen, kBlue});
    parts.append(document);
    expected += RawImages(document);

    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("words-") + kind + ".pdf"));
    std::FILE* out = std::fopen(target.constData(), "wb");
    QVERIFY(out);
    QString failure;
    const bool joined = JoinPdfFiles(parts, out, failure);
    QCOMPARE(std::fclose(out), 0);
    QVERIFY2(joined, qPrintable(failure));

    const QString reader = QFile::decodeName(target);
    QString told;
    QVERIFY2(QpdfCheck(reader, told) == 0, qPrintable(told));
    const QString faults = TableFaults(ReadAll(reader));
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    QCOMPARE(PdfPageCount(reader), 84);
    const QStringList errors = PdfRenderErrors(reader);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(RawImages(target), expected);
}

void TestPdfJoin::aDocumentNotAsExpectedIsRefused_data()
{
    // How qpdf is asked to write; what the output must refuse, -1 for nothing.
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("fault");
    QTest::newRow("as the join writes it") << 0 << -1;
    QTest::newRow("a stand-in qpdf never writes") << 1 << int(SpliceFault::DataLeftOut);
    QTest::newRow("a compressed cross-reference table") << 2 << int(SpliceFault::CrossReferenceUnexpected);
    QTest::newRow("streams' lengths as objects of their own") << 3 << int(SpliceFault::DataNotAtStream);
    QTest::newRow("linearized") << 4 << int(SpliceFault::CrossReferenceUnexpected);
    // The stand-in goes out encrypted, so it is never met: left in, the page would show
    // nothing of the picture.
    QTest::newRow("encrypted") << 5 << int(SpliceFault::DataLeftOut);
}

void TestPdfJoin::aDocumentNotAsExpectedIsRefused()
{
    // Where qpdf does not write what the output puts right, the output must say so, never
    // leave a stand-in in place of a picture or a table that points elsewhere.
    QFETCH(int, way);
    QFETCH(int, fault);
    const QString photo = dir_.filePath(QStringLiteral("refused.jpg"));
    QVERIFY(WriteNoise(photo, 400));
    const std::optional<PassThroughPicture> picture = PassThroughOf(QFile::encodeName(photo));
    QVERIFY(picture);

    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("refused%1.pdf").arg(way)));
    std::FILE* out = std::fopen(target.constData(), "wb");
    QVERIFY(out);
    QString thrown;
    try {
        QPDF document;
        document.emptyPDF();
        SplicingOutput output(out, {});
        QPDFObjectHandle image = document.newStream();
        output.SetPictureData(image, *picture, QPDFObjectHandle::newName("/DCTDecode"),
                              QPDFObjectHandle::newNull());
        image.replaceDict(QPDFObjectHandle::parse(
            QStringLiteral("<< /Type /XObject /Subtype /Image /Width %1 /Height %2 /BitsPerComponent 8 "
                           "/ColorSpace /DeviceRGB >>")
                .arg(picture->width)
                .arg(picture->height)
                .toStdString()));
        // replaceDict drops the stream's filter: it is put back as the join has it.
        image.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/DCTDecode"));
        QPDFObjectHandle page = document.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 400 400] /Contents null /Resources << >> >>"));
        page.replaceKey("/Contents",
                        QPDFObjectHandle::newStream(&document, "q 400 0 0 400 0 0 cm /Im0 Do Q\n"));
        if (way != 1) {
            QPDFObjectHandle images = QPDFObjectHandle::newDictionary();
            images.replaceKey("/Im0", image);
            page.getKey("/Resources").replaceKey("/XObject", images);
        }
        QPDFPageDocumentHelper(document).addPage(QPDFPageObjectHelper(page), false);
        QPDFWriter writer(document);
        writer.setOutputPipeline(&output);
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.setObjectStreamMode(way == 2 ? qpdf_o_generate : qpdf_o_disable);
        writer.setQDFMode(way == 3);
        writer.setLinearization(way == 4);
        if (way == 5)
            writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full,
                                             true);
        output.Expect(document.getObjectCount());
        writer.write();
        output.Complete(writer);
    } catch (const std::runtime_error& error) {
        thrown = QString::fromLocal8Bit(error.what());
    }
    QCOMPARE(std::fclose(out), 0);
    if (fault < 0) {
        QVERIFY2(thrown.isEmpty(), qPrintable(thrown));
        QString told;
        QVERIFY2(QpdfCheck(QFile::decodeName(target), told) == 0, qPrintable(told));
        QCOMPARE(RawImages(target), QList<QByteArray>{DataOf(*picture)});
    } else {
        QCOMPARE(thrown, QString::fromLocal8Bit(SpliceFailureText(SpliceFault(fault))));
    }
}

// The moc file is included below because the class with Q_OBJECT is defined in this source file,
// not in a header.
FOLIVANE_IMAGING_TEST_MAIN(TestPdfJoin)
#include "tst_pdfjoin.moc"
