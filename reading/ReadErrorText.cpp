/*
 * Turns a failed read by the imaging library into one sentence for the user. The library's words
 * are taken from a wand or from a picture; ReadErrorText then weighs them together with the
 * header's size and the file's first bytes, and picks a sentence from ReadingTexts. Its questions
 * run from the most definite cause to the vaguest and the first that fits gives the answer, so
 * their order matters. Nothing is kept between calls.
 */
#include "ReadErrorText.h"

#include "MagickHandles.h"
#include "PixelBudget.h"

#include <QFile>
#include <QList>
#include <QSize>

#include "FileNames.h"
#include "OpenForReading.h"
#include "RegularFile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>

bool BeyondLibraryLimits(QSize size)
{
    // An unknown size forbids nothing; this also keeps negative sides from the casts below, where
    // -1 would become a huge unsigned number.
    if (size.isEmpty())
        return false;
    const auto width = static_cast<std::uint64_t>(size.width());
    const auto height = static_cast<std::uint64_t>(size.height());
    const std::uint64_t room = std::max(MagickGetResourceLimit(MemoryResource),
                                        MagickGetResourceLimit(DiskResource));
    return width > MagickGetResourceLimit(WidthResource) || height > MagickGetResourceLimit(HeightResource)
           || PixelBudget::PixelBytes(width, height) > room;
}

namespace {

bool Says(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&text](const char* word) {
        return text.contains(QLatin1String(word), Qt::CaseInsensitive);
    });
}

// The kind of picture the file's name says it is, as users know it.
QString KindOf(const QByteArray& path)
{
    const QByteArray extension = ExtractFileExt(path).mid(1).toUpper();
    if (extension == "JPG")
        return QStringLiteral("JPEG");
    if (extension == "TIF")
        return QStringLiteral("TIFF");
    return QString::fromLatin1(extension);
}

bool IsEmptyFile(const QByteArray& path)
{
    QFile file;
    // Asked before opening, since opening a named pipe could wait for a writer. A file that cannot
    // be opened counts as not empty.
    return !IsNoRegularFile(path) && OpenForReading(file, path) && file.size() == 0;
}

// Whether the file begins as a picture of the kind its name says, where its first bytes
// tell: a damaged file does, a file of another kind does not.
std::optional<bool> BeginsAsItsKind(const QByteArray& path)
{
    const QByteArray extension = ExtractFileExt(path).toLower();
    // Marks that hold a zero byte are given with their length, as a bare literal would end at that
    // zero.
    QList<QByteArray> signatures;
    if (extension == ".png")
        signatures = {QByteArray("\x89PNG\r\n\x1a\n", 8)};
    else if (extension == ".gif")
        signatures = {"GIF87a", "GIF89a"};
    else if (extension == ".bmp")
        signatures = {"BM"};
    else if (extension == ".tif" || extension == ".tiff")
        signatures = {QByteArray("II*\0", 4), QByteArray("MM\0*", 4), QByteArray("II+\0", 4),
                      QByteArray("MM\0+", 4)};
    else if (extension == ".jpg" || extension == ".jpeg")
        signatures = {"\xFF\xD8"};
    else if (extension == ".webp")
        signatures = {"RIFF"};
    if (signatures.isEmpty() || IsNoRegularFile(path))
        return std::nullopt;
    QFile file;
    if (!OpenForReading(file, path))
        return std::nullopt;
    // Eight bytes cover the longest mark. A shorter file gives a shorter head, so a .png of 5
    // bytes answers false, not nothing.
    const QByteArray head = file.read(8);
    return std::any_of(signatures.begin(), signatures.end(),
                       [&head](const QByteArray& signature) { return head.startsWith(signature); });
}

} // namespace

QString ImagingErrorText(MagickWand* wand)
{
    ExceptionType severity = UndefinedException;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    QString words = QString::fromLocal8Bit(text ? text.get() : "");
    // The library's source file, function and line, which say nothing to the user.
    const qsizetype where = words.indexOf(QStringLiteral(" @ "));
    if (where >= 0)
        words.truncate(where);
    return words;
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
    // Asked before the first bytes are compared, since an empty .png would there count as a file
    // of another kind.
    if (IsEmptyFile(path))
        return EmptyFileText(path);
    // The library's words name its own workings; the user is told the kind of failure.
    if (Says(libraryText, {"precision 12", "12-bit", "12 bit"}))
        return TwelveBitsText(path);
    if (Says(libraryText,
             {"width or height exceeds", "too large", "resource limit", "memory allocation failed"}))
        return size.isEmpty() ? UnreadablePictureText(path) : TooLargeText(path, size);
    // Asked after the 12-bit words, as a text such as "Unsupported JPEG data precision 12" fits
    // both and the earlier answer tells more.
    if (Says(libraryText, {"unsupported", "not supported", "not implemented"}))
        return UnsupportedPictureText(path);
    const std::optional<bool> itsKind = BeginsAsItsKind(path);
    // An unknown kind does not equal false. For the text "improper image header", a .gif that
    // begins "GIF89a" is told as damaged; one that begins otherwise, or a file whose extension has
    // no mark listed, as not of its kind.
    if (itsKind == false
        || Says(libraryText, {"improper image header", "not a ", "security policy", "no decode delegate"}))
        return itsKind.value_or(false) ? DamagedFileText(path) : NotOfItsKindText(path, KindOf(path));
    // Here itsKind is true or unknown, so having a value means that the file begins rightly: it is
    // told as damaged even when the library said nothing.
    if (!libraryText.isEmpty() || itsKind)
        return DamagedFileText(path);
    return UnreadablePictureText(path);
}
