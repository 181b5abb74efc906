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
    return UnreadablePictureText(path);
}
