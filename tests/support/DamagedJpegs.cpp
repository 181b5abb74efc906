/*
 * Makes damaged copies of a photo's JPEG by cutting, doubling or overwriting chosen bytes, each
 * labelled with the kind of damage. SegmentsOf walks the header and yields the positions on which
 * the table edits and ScanDataAt rely. Transcoded has jpegtran make the progressive and
 * restart-marker versions, which JpegVariantsOf needs before it builds its list. The helpers take
 * the JPEG by value, so an edit never reaches the caller's photo or another variant.
 */
#include "DamagedJpegs.h"

#include <QPair>
#include <QProcess>
#include <QRandomGenerator>

namespace {

// The segments of the JPEG before its first scan with this marker: where each starts
// (at its 0xFF) and how many bytes it takes with its marker.
QList<QPair<qsizetype, qsizetype>> SegmentsOf(const QByteArray& jpeg, int marker)
{
    QList<QPair<qsizetype, qsizetype>> found;
    // Starts behind the two bytes of the start marker, and goes on only while a marker and its
    // length can be read whole.
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const int here = static_cast<unsigned char>(jpeg[at + 1]);
        // The length is stored high byte first and leaves out the marker's own two bytes: a field
        // of 0x00 0x43 makes 2 + 67 = 69 bytes.
        const qsizetype length =
            2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
        if (here == marker)
            found.append({at, length});
        // Behind the scan header comes coded data, which has no lengths to walk by. The test
        // follows the append so that the scan header itself can be found.
        if (here == 0xDA)
            break;
        at += length;
    }
    return found;
}

QByteArray WithoutSegments(QByteArray jpeg, int marker)
{
    const QList<QPair<qsizetype, qsizetype>> segments = SegmentsOf(jpeg, marker);
    // From the last to the first, so that a removal does not shift the positions still to be used.
    for (auto at = segments.crbegin(); at != segments.crend(); ++at)
        jpeg.remove(at->first, at->second);
    return jpeg;
}

QByteArray WithFirstSegmentTwice(QByteArray jpeg, int marker)
{
    // Without such a segment this is the pair 0, 0, and the insert below adds nothing.
    const QPair<qsizetype, qsizetype> first = SegmentsOf(jpeg, marker).value(0);
    return jpeg.insert(first.first, jpeg.mid(first.first, first.second));
}

// The byte at `offset` into the first segment with the marker replaced.
QByteArray WithSegmentByte(QByteArray jpeg, int marker, qsizetype offset, char value)
{
    // The offset counts from the 0xFF: 0 and 1 are the marker, 2 and 3 the length, 4 the first
    // byte of content. The segment must exist, or the offset would count from the start of the
    // file.
    jpeg[SegmentsOf(jpeg, marker).value(0).first + offset] = value;
    return jpeg;
}

// `count` bytes of the coded data from `at` replaced with noise (no 0xFF, so no marker
// comes of it).
QByteArray WithNoise(QByteArray jpeg, qsizetype at, qsizetype count)
{
    // A fixed seed, so each run damages the photo in the same way.
    QRandomGenerator noise(7);
    for (qsizetype i = 0; i < count; ++i)
        jpeg[at + i] = char(noise.bounded(0xFF));
    return jpeg;
}

// The JPEG coded again by jpegtran with `options`; empty when it cannot be.
QByteArray Transcoded(const QByteArray& jpeg, const QStringList& options)
{
    QProcess jpegtran;
    jpegtran.start(QStringLiteral("jpegtran"), options);
    if (!jpegtran.waitForStarted())
        return {};
    jpegtran.write(jpeg);
    // Tells jpegtran that its input is complete; it would otherwise wait for more until the time
    // runs out.
    jpegtran.closeWriteChannel();
    if (!jpegtran.waitForFinished(30000) || jpegtran.exitStatus() != QProcess::NormalExit
        || jpegtran.exitCode() != 0)
        return {};
    return jpegtran.readAllStandardOutput();
}

} // namespace

qsizetype ScanDataAt(const QByteArray& jpeg)
{
    const QPair<qsizetype, qsizetype> scan = SegmentsOf(jpeg, 0xDA).value(0);
    // The first byte behind the scan header, or 0 where the JPEG has no scan.
    return scan.first + scan.second;
}

QList<JpegVariant> JpegVariantsOf(const QByteArray& photo)
{
    using Damage = JpegVariant::Damage;
    const QByteArray progressive = Transcoded(photo, {"-progressive"});
    // A restart marker after every row of blocks, as many cameras write them.
    const QByteArray restarts = Transcoded(photo, {"-restart", "1"});
    if (progressive.isEmpty() || restarts.isEmpty())
        return {};
    const qsizetype data = ScanDataAt(photo);
    // Halfway through what follows the scan header: with data at 600 in a file of 10600 bytes, 600
    // + 5000 = 5600.
    const qsizetype middle = data + (photo.size() - data) / 2;
    // Restart markers are numbered from 0xD0, so 0xD1 is the second. It stands between the second
    // and third rows of blocks, so the photo needs at least three. The search starts at the coded
    // data because a table may hold the same two bytes by chance.
    const qsizetype secondRestart = restarts.indexOf("\xFF\xD1", ScanDataAt(restarts));
    // In both kinds of table, offset 4 holds two half-bytes, the lower one the table's number.
    // Quantisation tables are numbered 0 to 3, so 7 is none; Huffman classes are 0 and 1, so 0x20
    // asks for class 2. Offset 5 of a Huffman table counts its codes of one bit, of which there
    // can be two at most, not 3.
    return {
        {"a whole photo", photo, Damage::None},
        {"no quantisation table", WithoutSegments(photo, 0xDB), Damage::Markers},
        {"a quantisation table twice", WithFirstSegmentTwice(photo, 0xDB), Damage::Markers},
        {"a quantisation table of a number there is not", WithSegmentByte(photo, 0xDB, 4, 0x07),
         Damage::Markers},
        {"a quantisation table's length one short",
         WithSegmentByte(photo, 0xDB, 3, char(photo[SegmentsOf(photo, 0xDB)[0].first + 3] - 1)),
         Damage::Markers},
        {"a quantisation value of 0", WithSegmentByte(photo, 0xDB, 5, 0), Damage::Markers},
        {"no Huffman table", WithoutSegments(photo, 0xC4), Damage::Markers},
        {"a Huffman table twice", WithFirstSegmentTwice(photo, 0xC4), Damage::Markers},
        {"a Huffman table of more codes than its lengths hold", WithSegmentByte(photo, 0xC4, 5, 0x03),
         Damage::Markers},
        {"a Huffman table of a class there is not", WithSegmentByte(photo, 0xC4, 4, 0x20), Damage::Markers},
        {"noise in the coded data", WithNoise(photo, middle, 64), Damage::CodedData},
        {"noise at the start of the coded data", WithNoise(photo, data, 16), Damage::CodedData},
        {"the coded data cut in the middle", photo.left(middle), Damage::CodedData},
        {"the coded data cut, an end marker put after it", photo.left(middle) + "\xFF\xD9",
         Damage::CodedData},
        {"no end marker", photo.chopped(2), Damage::CodedData},
        {"a whole progressive photo", progressive, Damage::None},
        {"a progressive photo cut in the middle", progressive.left(progressive.size() / 2),
         Damage::CodedData},
        {"a progressive photo cut, an end marker put after it",
         progressive.left(progressive.size() / 2) + "\xFF\xD9", Damage::CodedData},
        {"a whole photo with restart markers", restarts, Damage::None},
        {"a restart marker missing", QByteArray(restarts).remove(secondRestart, 2), Damage::CodedData},
        {"noise between restart markers", WithNoise(restarts, secondRestart + 2, 24), Damage::CodedData},
    };
}
