// A tile's decoding of a JPEG serves as the save's check that its coded data is whole:
// it vouches only for a file the library read without a warning, never for a damaged
// one, and only while the file stays as it was read.
#include "CleanJpegReads.h"
#include "DamagedJpegs.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "JpegDecodeCheck.h"
#include "PassThroughPicture.h"
#include "Pictures.h"
#include "Thumbnail.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

class TestCleanJpegReads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aTileVouchesOnlyForWholeCodedData_data();
    void aTileVouchesOnlyForWholeCodedData();
    void aFileChangedAfterItsTileIsCheckedAgain_data();
    void aFileChangedAfterItsTileIsCheckedAgain();

private:
    QByteArray Path(const QString& name) const { return QFile::encodeName(dir_.filePath(name)); }
    QTemporaryDir dir_;
    QByteArray photo_;
};

void TestCleanJpegReads::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Large enough that the tile's decoding takes it at a reduced scale; of a pattern
    // whose coded data libjpeg finds damaged in each way the table damages it (noise at
    // the start of a smoother picture's data can decode as a picture).
    QVERIFY(WritePhotoLike(Path("photo.jpg"), {1600, 1200}, 2));
    photo_ = ReadBytes(Path("photo.jpg"));
    QVERIFY(!photo_.isEmpty());
}

void TestCleanJpegReads::aTileVouchesOnlyForWholeCodedData_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("damage");
    const QList<JpegVariant> variants = JpegVariantsOf(photo_);
    QVERIFY(!variants.isEmpty());
    for (const JpegVariant& variant : variants)
        QTest::newRow(qPrintable(variant.name)) << variant.bytes << int(variant.damage);
}

void TestCleanJpegReads::aTileVouchesOnlyForWholeCodedData()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, damage);
    const QByteArray path = Path(QStringLiteral("%1.jpg").arg(QTest::currentDataTag()));
    QVERIFY(WriteBytes(path, bytes));
    ForgetCleanJpegReads();
    const DecodedThumbnail tile = DecodeThumbnail(path);
    const std::optional<FileIdentity> identity = IdentityOfFile(path);
    QVERIFY(identity);
    const bool vouched = ReadCleanlyBefore(*identity);
    // Never more lenient than the save's own decoding of the coded data.
    if (vouched) {
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(CheckJpegDecoding(buffer, bytes.size()), JpegCheck::Whole);
    }
    bool damaged = false;
    const std::optional<PassThroughPicture> asItIs = PassThroughOf(path, &damaged);
    switch (JpegVariant::Damage(damage)) {
    case JpegVariant::Damage::None:
        QVERIFY(tile.read);
        QVERIFY(tile.decoded.width() < 1600); // at a reduced scale
        QVERIFY(vouched);
        QVERIFY(asItIs);
        break;
    case JpegVariant::Damage::CodedData:
        QVERIFY(!vouched);
        QVERIFY(!asItIs);
        QVERIFY(damaged);
        break;
    case JpegVariant::Damage::Markers:
        // The markers are the save's to check, tile or not.
        QVERIFY(!asItIs);
        break;
    }
}

void TestCleanJpegReads::aFileChangedAfterItsTileIsCheckedAgain_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("written again in place, its times put back") << true;
    QTest::newRow("another file renamed to its name") << false;
}

// The file is damaged after its tile was made, the same size, so that only the file's
// identity tells: the save decodes it again and names it as damaged.
void TestCleanJpegReads::aFileChangedAfterItsTileIsCheckedAgain()
{
    QFETCH(bool, inPlace);
    const QByteArray path = Path(inPlace ? "in-place.jpg" : "renamed.jpg");
    QVERIFY(WriteBytes(path, photo_));
    ForgetCleanJpegReads();
    QVERIFY(DecodeThumbnail(path).read);
    struct stat before {};
    QCOMPARE(stat(path.constData(), &before), 0);
    QVERIFY(ReadCleanlyBefore(*IdentityOfFile(path)));

    QByteArray noisy = photo_;
    const qsizetype at = ScanDataAt(noisy) + (noisy.size() - ScanDataAt(noisy)) / 2;
    for (qsizetype i = 0; i < 64; ++i)
        noisy[at + i] = char((i * 37 + 11) % 0xFF);
    if (inPlace) {
        QFile file(QFile::decodeName(path));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(noisy), noisy.size());
        file.close();
        // As `cp -p` leaves it: its modification time the one it had.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    } else {
        const QByteArray other = path + ".new";
        QVERIFY(WriteBytes(other, noisy));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(utimensat(AT_FDCWD, other.constData(), times, 0), 0);
        QCOMPARE(rename(other.constData(), path.constData()), 0);
    }
    QCOMPARE(QFileInfo(QFile::decodeName(path)).size(), qint64(photo_.size()));
    QVERIFY(!ReadCleanlyBefore(*IdentityOfFile(path)));
    bool damaged = false;
    QVERIFY(!PassThroughOf(path, &damaged));
    QVERIFY(damaged);
}

FOLIVANE_IMAGING_TEST_MAIN_IN(TestCleanJpegReads, QGuiApplication)
#include "tst_cleanjpegreads.moc"
