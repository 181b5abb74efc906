/*
 * Splits paths at the byte level and decides from the extension alone whether a name is accepted.
 * Extensions are decoded to QString only for the comparison by SameText.
 */
#include "FileNames.h"

#include "SameText.h"

#include <QFile>

#include <algorithm>

namespace {

// Compared in this order; the first equal one accepts.
constexpr const char* kAcceptedExtensions[] = {
    ".jpg", ".jpeg", ".gif", ".bmp", ".png", ".tiff", ".tif",  ".tga",  ".emf",
    ".pbm", ".pcx",  ".pgm", ".ppm", ".dib", ".heic", ".heif", ".webp", ".avif",
};

} // namespace

QByteArray ExtractFileExt(const QByteArray& path)
{
    // Bytes of a multi-byte character are never taken for these ASCII delimiters.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        switch (path[i]) {
        case '.':
            // The scan runs backwards, so the last dot wins: "a.tar.gz" gives ".gz".
            return path.mid(i);
        case '\\':
        case ':':
        case '/':
            return {};
        default:
            break;
        }
    }
    return {};
}

QByteArray FileNameOf(const QByteArray& path)
{
    // Without a slash lastIndexOf gives -1, so the copy starts at 0 and takes the whole path.
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    // For "/a" the slash is at 0 and left(0) would be empty, so the root is named outright.
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QList<QByteArray> AcceptedExtensions()
{
    QList<QByteArray> extensions;
    for (const char* accepted : kAcceptedExtensions)
        extensions.append(QByteArray(accepted));
    return extensions;
}

bool IsPdfName(const QByteArray& path)
{
    return SameText(QFile::decodeName(ExtractFileExt(path)), QStringLiteral(".pdf"));
}

bool IsAcceptedName(const QByteArray& path)
{
    // Asked separately, as the list of picture extensions has no ".pdf".
    if (IsPdfName(path))
        return true;
    const QString extension = QFile::decodeName(ExtractFileExt(path));
    const QList<QByteArray> accepted = AcceptedExtensions();
    return std::any_of(accepted.begin(), accepted.end(), [&extension](const QByteArray& one) {
        return SameText(extension, QString::fromLatin1(one));
    });
}
