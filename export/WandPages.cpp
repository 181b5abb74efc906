#include "WandPages.h"

#include "ExportTexts.h"
#include "FileNames.h"
#include "PictureFile.h"
#include "ReadErrorText.h"
#include "SafeFileWrite.h"
#include "TurnUpright.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include <sys/stat.h>

namespace {

const MagickInfo* WritableFormat(const QByteArray& name)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    const MagickInfo* format = GetMagickInfo(name.constData(), exception);
    DestroyExceptionInfo(exception);
    return format && GetImageEncoder(format) ? format : nullptr;
}

} // namespace

QByteArray FormatOfExtension(const QByteArray& target)
{
    const QByteArray extension = ExtractFileExt(FileNameOf(target)).mid(1);
    const bool plain = !extension.isEmpty() && std::all_of(extension.begin(), extension.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
    if (!plain)
        return {};
    // The library names a format as the extension in capitals ("TIF", "JPG"). Asking it
    // to work the format out from a name instead would have it open any file of that
    // name in the current folder.
    const QByteArray format = extension.toUpper();
    return WritableFormat(format) ? format : QByteArray();
}

namespace {

// As the library does for a name whose extension names no format: the first
// picture's own.
QByteArray FormatFor(MagickWand* wand, const QByteArray& target)
{
    const QByteArray named = FormatOfExtension(target);
    if (!named.isEmpty())
        return named;
    MagickSetFirstIterator(wand);
    const MagickMemoryPtr<char> own(MagickGetImageFormat(wand));
    return own ? QByteArray(own.get()) : QByteArray();
}

} // namespace

QList<QByteArray> NumberedNames(const QByteArray& target, int count)
{
    const qsizetype extension = ExtractFileExt(FileNameOf(target)).size();
    QList<QByteArray> names;
    for (int index = 0; index < count; ++index) {
        QByteArray name = target;
        names.append(name.insert(name.size() - extension, '-' + QByteArray::number(index)));
    }
    return names;
}

bool Exists(const QByteArray& path)
{
    struct stat status {};
    return lstat(path.constData(), &status) == 0;
}

bool Adjoins(const QByteArray& format)
{
    const MagickInfo* info = WritableFormat(format);
    return !info || GetMagickAdjoin(info) == MagickTrue;
}

QStringList AppendPages(MagickWand* wand, const PageSource& page, bool& read)
{
    const size_t before = MagickGetNumberImages(wand);
    QStringList reports;
    PictureFile picture(page.path);
    read = picture.Read(wand);
    if (!read)
        reports.append(picture.FailureText());
    else
        reports = TurnUpright(wand, before, page.quarterTurns);
    // Each report tells its own failure, never one left over from an earlier file.
    MagickClearException(wand);
    // The next file's pictures go after everything read so far.
    MagickSetLastIterator(wand);
    return reports;
}

bool WritePagesInto(MagickWand* wand, const QByteArray& format, const QByteArray& title, std::FILE* stream,
                    QString& failure)
{
    // The library takes each picture's file name for the format and the title, and
    // would expand a "%" in it, which is doubled here to stand for itself.
    const QByteArray name = format + ':' + QByteArray(title).replace('%', "%%");
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue)
        MagickSetImageFilename(wand, name.constData());
    // Only this write's own errors count.
    MagickClearException(wand);
    if (MagickWriteImagesFile(wand, stream) == MagickTrue && MagickGetExceptionType(wand) < ErrorException)
        return true;
    failure = ImagingErrorText(wand);
    return false;
}

QList<QByteArray> NumberedTargets(MagickWand* wand, const QByteArray& target)
{
    const int count = static_cast<int>(MagickGetNumberImages(wand));
    if (count <= 1 || Adjoins(FormatFor(wand, target)))
        return {};
    return NumberedNames(target, count);
}

QList<QByteArray> ExistingNumberedTargets(const QList<PageSource>& pages, const QByteArray& target)
{
    // A name that says the one file saves pinging every picture.
    const QByteArray named = FormatOfExtension(target);
    if (!named.isEmpty() && Adjoins(named))
        return {};
    const WandPtr wand = NewWand();
    for (const PageSource& page : pages) {
        PictureFile(page.path).Ping(wand.get());
        MagickClearException(wand.get());
        MagickSetLastIterator(wand.get());
    }
    QList<QByteArray> existing;
    for (const QByteArray& name : NumberedTargets(wand.get(), target)) {
        if (Exists(name))
            existing.append(name);
    }
    return existing;
}

bool SavePages(MagickWand* wand, const QByteArray& target, QString& failure,
               const QList<QByteArray>& replacing)
{
    const QByteArray format = FormatFor(wand, target);
    const QList<QByteArray> names = NumberedTargets(wand, target);
    if (names.isEmpty()) {
        return WriteFileSafely(
            target,
            [&](std::FILE* stream, QString& own) {
                return WritePagesInto(wand, format, FileNameOf(target), stream, own);
            },
            failure);
    }
    // A file of the user's that nobody agreed to replace stays as it is.
    for (const QByteArray& name : names) {
        if (Exists(name) && !replacing.contains(name)) {
            failure = SaveFailureText(name, FileExistsText());
            return false;
        }
    }
    return WriteFilesSafely(
        names,
        [&](int index, std::FILE* stream, QString& own) {
            MagickSetIteratorIndex(wand, index);
            const WandPtr alone(MagickGetImage(wand));
            return WritePagesInto(alone.get(), format, FileNameOf(names[index]), stream, own);
        },
        failure);
}
