#include "ReadErrorText.h"

#include "MagickHandles.h"
#include "PixelBudget.h"

#include <QFile>
#include <QSize>

#include <algorithm>
#include <cstring>

namespace {

// Whether the library's limits forbid decoding a picture of that size: a side longer
// than it takes, or more pixel bytes than its memory or, failing that, its disk
// cache may hold.
bool BeyondLibraryLimits(QSize size)
{
    if (size.isEmpty())
        return false;
    const auto width = static_cast<std::uint64_t>(size.width());
    const auto height = static_cast<std::uint64_t>(size.height());
    const std::uint64_t room = std::max(MagickGetResourceLimit(MemoryResource),
                                        MagickGetResourceLimit(DiskResource));
    return width > MagickGetResourceLimit(WidthResource) || height > MagickGetResourceLimit(HeightResource)
           || PixelBudget::PixelBytes(width, height) > room;
}

QString Quoted(const QByteArray& path)
{
    return u'"' + QFile::decodeName(path) + u'"';
}

} // namespace

QString ImagingErrorText(MagickWand* wand)
{
    ExceptionType severity = UndefinedException;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text ? text.get() : "");
}

QString PictureErrorText(const Image* image)
{
    // Formed as the library forms a wand's text.
    const ExceptionInfo& exception = image->exception;
    if (exception.severity == UndefinedException || !exception.reason)
        return {};
    QString text = QString::fromLocal8Bit(GetLocaleExceptionMessage(exception.severity, exception.reason));
    if (exception.description) {
        text += QStringLiteral(" (%1)").arg(
            QString::fromLocal8Bit(GetLocaleExceptionMessage(exception.severity, exception.description)));
    }
    return text;
}

QString ReadErrorText(const QString& libraryText, const QByteArray& path, QSize size)
{
    if (BeyondLibraryLimits(size))
        return TooLargeText(path, size);
    if (!libraryText.isEmpty())
        return libraryText;
    return QStringLiteral("The picture could not be read: %1").arg(QFile::decodeName(path));
}

QString NotRegularFileText(const QByteArray& path)
{
    return QStringLiteral("%1 is not a picture file: it is not a regular file.").arg(Quoted(path));
}

QString FolderText(const QByteArray& path)
{
    return QStringLiteral("%1 is a folder, not a picture file.").arg(Quoted(path));
}

QString CannotOpenText(const QByteArray& path, int error)
{
    char buffer[256];
    return QStringLiteral("Could not open %1: %2")
        .arg(Quoted(path), QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer)));
}

QString NotEmfText(const QByteArray& path)
{
    return QStringLiteral("%1 is not an EMF picture.").arg(Quoted(path));
}

QString TooLargeText(const QByteArray& path, QSize size)
{
    return QStringLiteral(
               "The picture %1 is %2 x %3 pixels, larger than the imaging library is allowed to decode.")
        .arg(Quoted(path))
        .arg(size.width())
        .arg(size.height());
}

QString UnexpectedFailureText(const QByteArray& path, const std::string& what)
{
    const QString reason = what.empty() ? QStringLiteral("an unexpected error")
                                        : QString::fromLocal8Bit(what);
    return QStringLiteral("The picture %1 could not be processed: %2.").arg(Quoted(path), reason);
}
