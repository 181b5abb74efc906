#include "PictureReaders.h"

#include "FileNames.h"
#include "SameText.h"

#include <QFile>

#include <array>

namespace {

enum class Drawn { ByTheLibrary, ByTheEmfRenderer };

struct Row {
    const char* extension;
    // The library's readers, tried in order; the unused ones null.
    std::array<const char*, 2> readers;
    Drawn drawn = Drawn::ByTheLibrary;
};

// One row per extension the program takes.
constexpr Row kRows[] = {
    {".jpg", {"JPEG"}},
    {".jpeg", {"JPEG"}},
    {".gif", {"GIF"}},
    {".bmp", {"BMP"}},
    {".png", {"PNG"}},
    {".tiff", {"TIFF"}},
    {".tif", {"TIFF"}},
    {".tga", {"TGA"}},
    // The renderer's picture is a PNG.
    {".emf", {"PNG"}, Drawn::ByTheEmfRenderer},
    {".pbm", {"PNM"}},
    {".pcx", {"PCX"}},
    {".pgm", {"PNM"}},
    {".ppm", {"PNM"}},
    // Mostly a BMP file by another name; some programs leave out the file header.
    {".dib", {"BMP", "DIB"}},
    // Phone and web pictures; a HEIF file is read by the library's HEIC reader.
    {".heic", {"HEIC"}},
    {".heif", {"HEIC"}},
    {".webp", {"WEBP"}},
    {".avif", {"AVIF"}},
};

void AddOnce(QList<QByteArray>& names, const QByteArray& name)
{
    if (!names.contains(name))
        names.append(name);
}

} // namespace

PictureReaders ReadersOf(const QByteArray& path)
{
    const QString extension = QFile::decodeName(ExtractFileExt(path));
    for (const Row& row : kRows) {
        if (!SameText(extension, QString::fromLatin1(row.extension)))
            continue;
        PictureReaders readers;
        for (const char* reader : row.readers) {
            if (reader)
                readers.readers.append(QByteArray(reader));
        }
        readers.emf = row.drawn == Drawn::ByTheEmfRenderer;
        return readers;
    }
    return {};
}

QList<QByteArray> EveryReader()
{
    QList<QByteArray> names;
    for (const Row& row : kRows) {
        for (const char* reader : row.readers) {
            if (reader)
                AddOnce(names, QByteArray(reader));
        }
    }
    return names;
}

QList<QByteArray> FormatsNamedByExtensions()
{
    // As the library takes a format from a name: the extension in capitals.
    QList<QByteArray> names;
    for (const Row& row : kRows)
        AddOnce(names, QByteArray(row.extension + 1).toUpper());
    return names;
}
