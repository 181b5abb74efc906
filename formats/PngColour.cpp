/*
 * Gathers a PNG's colour chunks into one PngColour and judges from it whether gamma alone governs
 * the samples. PngColourOfFile walks the chunk headers and passes each type to ReadColourChunk,
 * which ignores those it does not know. CRCs are skipped here, not checked.
 */
#include "PngColour.h"

#include <QIODevice>

#include <cmath>

namespace {

// A chunk's number in hundred-thousandths.
double FixedAt(QByteArrayView data, qsizetype at)
{
    // Big-endian: the bytes 00 00 B1 8F are 45455, so 0.45455. The caller makes sure that four
    // bytes are there.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data() + at);
    return double(quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3])
           / 100000.0;
}

bool SameChromaticities(const Chromaticities& a, const Chromaticities& b)
{
    const double tolerance = 0.0005;
    return std::abs(a.whiteX - b.whiteX) < tolerance && std::abs(a.whiteY - b.whiteY) < tolerance
           && std::abs(a.redX - b.redX) < tolerance && std::abs(a.redY - b.redY) < tolerance
           && std::abs(a.greenX - b.greenX) < tolerance && std::abs(a.greenY - b.greenY) < tolerance
           && std::abs(a.blueX - b.blueX) < tolerance && std::abs(a.blueY - b.blueY) < tolerance;
}

} // namespace

bool PngColour::Calibrated() const
{
    if (gamma <= 0 || srgb || iccProfile)
        return false;
    // A stored 0.45455 is within 0.00001 of 1/2.2 and counts as sRGB's; 0.45 is 0.0045 away and
    // does not.
    const bool srgbGamma = std::abs(gamma - 1 / 2.2) < 0.0001;
    return !srgbGamma || (chromaticities && !SameChromaticities(*chromaticities, Chromaticities{}));
}

void ReadColourChunk(QByteArrayView type, QByteArrayView data, PngColour& colour)
{
    // A gamma of 0 is left out, since 0 stands for not given.
    if (type == "gAMA" && data.size() == 4 && FixedAt(data, 0) > 0) {
        colour.gamma = FixedAt(data, 0);
    } else if (type == "cHRM" && data.size() == 32) {
        const Chromaticities read{FixedAt(data, 0),  FixedAt(data, 4),  FixedAt(data, 8),  FixedAt(data, 12),
                                  FixedAt(data, 16), FixedAt(data, 20), FixedAt(data, 24), FixedAt(data, 28)};
        if (read.Valid())
            colour.chromaticities = read;
    } else if (type == "sRGB") {
        colour.srgb = true;
    } else if (type == "iCCP") {
        colour.iccProfile = true;
    }
}

PngColour PngColourOfFile(QIODevice& file)
{
    PngColour colour;
    if (!file.seek(0) || file.read(8) != QByteArrayView("\x89PNG\r\n\x1a\n", 8))
        return colour;
    // The colour chunks come before the image data; a file of endless small chunks
    // is not walked to its end.
    for (int chunks = 0; chunks < 10000; ++chunks) {
        const QByteArray head = file.read(8);
        if (head.size() != 8)
            break;
        // Unsigned until widened, so a length with its top bit set stays large and fails the check
        // against the file's size instead of turning negative.
        const qint64 length = qint64(quint32(uchar(head[0])) << 24 | quint32(uchar(head[1])) << 16
                                     | quint32(uchar(head[2])) << 8 | uchar(head[3]));
        const QByteArrayView type = QByteArrayView(head).sliced(4);
        if (type == "IDAT" || type == "IEND" || length > file.size() - file.pos())
            break;
        const bool wanted = type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP";
        // Of an iCCP chunk only the presence counts, so its profile is never loaded.
        const QByteArray data = wanted && type != "iCCP" ? file.read(length) : QByteArray();
        ReadColourChunk(type, data, colour);
        // After a read the file already stands at the CRC, so only its 4 bytes are passed;
        // otherwise the data is passed as well.
        if (!file.seek(file.pos() + (wanted && type != "iCCP" ? 0 : length) + 4))
            break;
    }
    return colour;
}
