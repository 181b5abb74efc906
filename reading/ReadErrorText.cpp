#include "ReadErrorText.h"

#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PixelBudget.h"
#include "RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QSize>

#include <algorithm>

namespace {

// The picture's size from its header: the library's own ping first, and where the
// library refuses even that (a side beyond its limit), Qt's reader of the header.
QSize SizeFromHeader(const QByteArray& path)
{
    const WandPtr wand = NewWand();
    if (MagickPingImage(wand.get(), path.constData()) == MagickTrue) {
        MagickSetFirstIterator(wand.get());
        return QSize(static_cast<int>(MagickGetImageWidth(wand.get())), static_cast<int>(MagickGetImageHeight(wand.get())));
    }
    QFile file;
    if (!OpenForReading(file, path))
        return {};
    return QImageReader(&file).size();
}

// Whether the library's limits forbid decoding a picture of that size: a side longer
// than it takes, or more pixel bytes than its memory or, failing that, its disk
// cache may hold.
bool BeyondLibraryLimits(QSize size)
{
    if (size.isEmpty())
        return false;
    const auto width = static_cast<std::uint64_t>(size.width());
    const auto height = static_cast<std::uint64_t>(size.height());
    const std::uint64_t room = std::max(MagickGetResourceLimit(MemoryResource), MagickGetResourceLimit(DiskResource));
    return width > MagickGetResourceLimit(WidthResource) || height > MagickGetResourceLimit(HeightResource)
        || PixelBudget::PixelBytes(width, height) > room;
}

} // namespace

QString ImagingErrorText(MagickWand* wand)
{
    ExceptionType severity = UndefinedException;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text ? text.get() : "");
}

QString ReadErrorText(MagickWand* wand, const QByteArray& path)
{
    // Before anything opens it: a named pipe would keep the opener waiting.
    if (IsNoRegularFile(path))
        return NotRegularFileText(path);
    const QSize size = SizeFromHeader(path);
    if (BeyondLibraryLimits(size))
        return TooLargeText(path, size);
    const QString text = ImagingErrorText(wand);
    if (!text.isEmpty())
        return text;
    return QStringLiteral("The picture could not be read: %1").arg(QFile::decodeName(path));
}

QString NotRegularFileText(const QByteArray& path)
{
    return QStringLiteral("\"%1\" is not a picture file: it is not a regular file.").arg(QFile::decodeName(path));
}

QString TooLargeText(const QByteArray& path, QSize size)
{
    return QStringLiteral("The picture \"%1\" is %2 x %3 pixels, larger than the imaging library is allowed to decode.")
        .arg(QFile::decodeName(path))
        .arg(size.width())
        .arg(size.height());
}

QString UnexpectedFailureText(const QByteArray& path, const std::string& what)
{
    const QString reason = what.empty() ? QStringLiteral("an unexpected error") : QString::fromLocal8Bit(what);
    return QStringLiteral("The picture \"%1\" could not be processed: %2.").arg(QFile::decodeName(path), reason);
}
