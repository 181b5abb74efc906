// A HEIF or AVIF container's item properties as the program reads them beside libheif:
// the transformations in their order, the chroma of the coding, the mirrors taken out;
// and files cut short or with their properties' bytes changed read as nothing or as
// what is there, never beyond.

#include "HeifBoxes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <libheif/heif.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

std::uint32_t PrimaryOf(const QByteArray& bytes)
{
    heif_context* context = heif_context_alloc();
    heif_item_id id = 0;
    if (heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()), nullptr)
            .code
        == heif_error_Ok)
        heif_context_get_primary_image_ID(context, &id);
    heif_context_free(context);
    return id;
}

QString KindsOf(const std::vector<HeifTransform>& transforms)
{
    QString kinds;
    for (const HeifTransform& transform : transforms) {
        if (!kinds.isEmpty())
            kinds += ' ';
        switch (transform.kind) {
        case HeifTransform::Kind::Crop:
            kinds += "crop";
            break;
        case HeifTransform::Kind::Turn:
            kinds += QStringLiteral("turn %1").arg(transform.value);
            break;
        case HeifTransform::Kind::Mirror:
            kinds += QStringLiteral("mirror %1").arg(transform.value);
            break;
        }
    }
    return kinds;
}

} // namespace

class TestHeifBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void propertiesAreReadInTheirOrder_data();
    void propertiesAreReadInTheirOrder();
    void mirrorsAreTakenOutInPlace();
    void damagedContainersReadNothingBeyondThem();

private:
    QString Path(const QString& name) const { return folder_.filePath(name); }
    bool Make(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(folder_.path());
        process.start(program, arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    QTemporaryDir folder_;
};

void TestHeifBoxes::initTestCase()
{
    QVERIFY(folder_.isValid());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(Path("picture.png")));
}

void TestHeifBoxes::propertiesAreReadInTheirOrder_data()
{
    QTest::addColumn<QStringList>("make"); // the file's maker and its arguments; it writes "made"
    QTest::addColumn<QString>("transforms");
    QTest::addColumn<int>("chroma");
    const QStringList avif{"avifenc", "--min", "0", "--max", "8"};
    QTest::newRow("an AVIF cropped, turned and mirrored")
        << avif + QStringList{"--clap", "40,1,30,1,0,1,0,1", "--irot", "1", "--imir",
                              "0",      "picture.png",       "made"}
        << "crop turn 1 mirror 0" << int(HeifChroma::Full);
    QTest::newRow("an AVIF mirrored the other way, chroma halved")
        << avif + QStringList{"-y", "420", "--imir", "1", "picture.png", "made"} << "mirror 1"
        << int(HeifChroma::HalvedBoth);
    QTest::newRow("an AVIF turned three quarters, chroma halved across")
        << avif + QStringList{"-y", "422", "--irot", "3", "picture.png", "made"} << "turn 3"
        << int(HeifChroma::HalvedAcross);
    QTest::newRow("a HEIC") << QStringList{"heif-enc", "-o", "made", "picture.png"} << ""
                            << int(HeifChroma::HalvedBoth);
    QTest::newRow("a HEIC of full chroma")
        << QStringList{"heif-enc", "-p", "chroma=444", "-o", "made", "picture.png"} << ""
        << int(HeifChroma::Full);
}

void TestHeifBoxes::propertiesAreReadInTheirOrder()
{
    QFETCH(QStringList, make);
    QFETCH(QString, transforms);
    QFETCH(int, chroma);
    const QString suffix = make.first() == "avifenc" ? ".avif" : ".heic";
    make.replace(make.indexOf("made"), "made" + suffix);
    QVERIFY(Make(make.takeFirst(), make));
    const QString path = Path("made" + suffix);
    const std::uint32_t id = PrimaryOf(Read(path));
    QVERIFY(id != 0);
    const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(QFile::encodeName(path), id);
    QVERIFY(properties);
    QCOMPARE(KindsOf(properties->transforms), transforms);
    QVERIFY(properties->chroma);
    QCOMPARE(int(*properties->chroma), chroma);
    // No other item has them.
    const std::optional<HeifItemProperties> none = HeifItemPropertiesOf(QFile::encodeName(path), id + 100);
    QVERIFY(none);
    QVERIFY(none->transforms.empty());
}

// Libheif then reads the same picture, as large, with no mirror left.
void TestHeifBoxes::mirrorsAreTakenOutInPlace()
{
    QVERIFY(Make("avifenc", {"--irot", "1", "--imir", "1", "picture.png", "mirrored.avif"}));
    const QByteArray path = QFile::encodeName(Path("mirrored.avif"));
    const QByteArray original = Read(Path("mirrored.avif"));
    const std::uint32_t id = PrimaryOf(original);
    const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(path, id);
    QVERIFY(properties);
    const QByteArray unmirrored = WithoutMirrors(path, properties->transforms);
    QCOMPARE(unmirrored.size(), original.size());
    QCOMPARE(unmirrored.count("imir"), original.count("imir") - 1);
    QVERIFY(Write(Path("unmirrored.avif"), unmirrored));
    const std::optional<HeifItemProperties> after = HeifItemPropertiesOf(
        QFile::encodeName(Path("unmirrored.avif")), PrimaryOf(unmirrored));
    QVERIFY(after);
    QCOMPARE(KindsOf(after->transforms), "turn 1");
}

// Every length the file could be cut to, and every byte of its first kilobyte changed.
void TestHeifBoxes::damagedContainersReadNothingBeyondThem()
{
    QVERIFY(Make("avifenc",
                 {"--clap", "40,1,30,1,0,1,0,1", "--irot", "2", "--imir", "0", "picture.png", "whole.avif"}));
    const QByteArray whole = Read(Path("whole.avif"));
    const std::uint32_t id = PrimaryOf(whole);
    const QByteArray path = QFile::encodeName(Path("damaged.avif"));
    int readWhole = 0;
    for (qsizetype length = 0; length < whole.size(); ++length) {
        QVERIFY(Write(Path("damaged.avif"), whole.left(length)));
        const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(path, id);
        if (properties && properties->transforms.size() == 3)
            ++readWhole;
        // What was read of the mirror lies within the file.
        if (properties) {
            for (const HeifTransform& transform : properties->transforms)
                QVERIFY(transform.typeAt + 4 <= length);
        }
    }
    // The properties come before the pictures' data: a file cut in its data keeps them.
    QVERIFY(readWhole > 0);
    for (qsizetype at = 0; at < std::min<qsizetype>(whole.size(), 1024); ++at) {
        for (const char value : {'\0', '\x7F', '\xFF'}) {
            QByteArray changed = whole;
            changed[at] = value;
            QVERIFY(Write(Path("damaged.avif"), changed));
            const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(path, id);
            if (properties)
                QVERIFY(!WithoutMirrors(path, properties->transforms).isEmpty()
                        || properties->transforms.empty());
        }
    }
}

QTEST_GUILESS_MAIN(TestHeifBoxes)
#include "tst_heifboxes.moc"
