/*
 * Builds the sentences that tell the user why a picture could not be read, or was read only in
 * part. A sentence is looked up in the context "ReadingTexts" at the time of the call, so the
 * language then installed applies, and Qt gives the English back where it finds no translation.
 * That English is the lookup key: changing a word of it parts it from its translations. Paths
 * arrive as file-system bytes and are decoded for display.
 */
#include "ReadingTexts.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace {

// For showing only: bytes that are no valid text in the file system's encoding are lost in
// decoding, so the result must not be used to open the file.
QString Quoted(const QByteArray& path)
{
    return u'"' + QFile::decodeName(path) + u'"';
}

} // namespace

QString UnreadablePictureText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "The picture could not be read: %1")
        .arg(QFile::decodeName(path));
}

QString NotRegularFileText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "%1 is not a picture file: it is not a regular file.")
        .arg(Quoted(path));
}

QString FolderText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "%1 is a folder, not a picture file.")
        .arg(Quoted(path));
}

QString CannotOpenText(const QByteArray& path, int error)
{
    // glibc's strerror_r returns the text, which may stand in this buffer or in static memory, so
    // its result is used and not the buffer. Error 13, for instance, gives "Permission denied".
    char buffer[256];
    // Both values go in by one call of arg, so a "%2" in the file's name is left as it is.
    return QCoreApplication::translate("ReadingTexts", "Could not open %1: %2")
        .arg(Quoted(path), QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer)));
}

QString NotEmfText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "%1 is not an EMF picture.").arg(Quoted(path));
}

QString TooLargeText(const QByteArray& path, QSize size)
{
    return QCoreApplication::translate(
               "ReadingTexts",
               "The picture %1 is %2 x %3 pixels, larger than the imaging library is allowed to decode.")
        .arg(Quoted(path))
        .arg(size.width())
        .arg(size.height());
}

QString UnexpectedFailureText(const QByteArray& path, const std::string& what)
{
    // An exception without a text still gives a whole sentence, ending in "could not be processed:
    // an unexpected error."
    const QString reason = what.empty() ? QCoreApplication::translate("ReadingTexts", "an unexpected error")
                                        : QString::fromLocal8Bit(what);
    return QCoreApplication::translate("ReadingTexts", "The picture %1 could not be processed: %2.")
        .arg(Quoted(path), reason);
}

QString NotOfItsKindText(const QByteArray& path, const QString& kind)
{
    return QCoreApplication::translate("ReadingTexts", "%1 is not a picture in the %2 format.")
        .arg(Quoted(path), kind);
}

QString DamagedFileText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "%1 is damaged and cannot be read.").arg(Quoted(path));
}

QString DamagedPictureText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts",
                                       "%1 is damaged: the page shows what could be read of it.")
        .arg(Quoted(path));
}

QString NoPicturesText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "%1 has no pictures in it.").arg(Quoted(path));
}

QString UnsupportedPictureText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "%1 is coded in a way this program cannot read.")
        .arg(Quoted(path));
}

QString TwelveBitsText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts",
                                       "%1 uses 12 bits a sample, which this program cannot read.")
        .arg(Quoted(path));
}

QString EmptyFileText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts", "%1 is empty: there is no picture in it.")
        .arg(Quoted(path));
}
QString TooManyPicturesText(const QByteArray& path, int most)
{
    // translate puts `most` in place of %n, and picks the plural form for it, before the file's
    // name goes in: 500 gives "holds more than 500 pictures", and a "%n" in the name stays.
    return QCoreApplication::translate("ReadingTexts",
                                       "%1 holds more than %n pictures, more than are read from one file.",
                                       nullptr, most)
        .arg(Quoted(path));
}

QString PartBeyondFileText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts",
                                       "%1 is damaged: a part of it claims to be larger than the file.")
        .arg(Quoted(path));
}

QString TooMuchInflatedDataText(const QByteArray& path, int megabytes)
{
    return QCoreApplication::translate(
               "ReadingTexts",
               "%1 carries more than %2 MB of compressed text or colour profile, more than a picture needs.")
        .arg(Quoted(path))
        .arg(megabytes);
}

QString TookTooLongText(const QByteArray& path)
{
    return QCoreApplication::translate("ReadingTexts",
                                       "%1 took too long to read and was given up: it may be damaged.")
        .arg(Quoted(path));
}

QString LibraryCouldNotGoOnText()
{
    // The three literals form one text, so it is looked up whole and not in pieces.
    return QCoreApplication::translate("ReadingTexts",
                                       "The pictures needed more memory than the system gives the program, "
                                       "which had to end. Nothing was saved; files already there are as they "
                                       "were.");
}
