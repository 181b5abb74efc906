/*
 * Builds the messages the program prints about its command line and about a save without a window.
 * Their wording is looked up at the moment of the call with the English text as the key, so a call
 * made before the translations are loaded gives English, and a reworded text loses its translation
 * until the catalogues follow. The reasons come bare, without the program's name or a line end,
 * because UsageErrorText, ConsoleLineText or the save's console puts those around them. Words
 * typed by the user arrive as bytes and are decoded here for display.
 */
#include "AppTexts.h"

#include <QCoreApplication>
#include <QFile>

QString UsageText()
{
    return QCoreApplication::translate(
        "AppTexts", "Usage: folivane [FILE...]\n"
                    "       folivane -o OUT FILE...\n"
                    "\n"
                    "Turns pictures into one multi-page PDF document.\n"
                    "\n"
                    "Without -o, the window opens with the pictures as its pages, in order.\n"
                    "With -o, the pictures are saved as OUT without any window, in the format its\n"
                    "extension names (\".pdf\": one PDF; a format of one picture per file gives\n"
                    "numbered files beside OUT). An existing OUT is replaced.\n"
                    "\n"
                    "Options:\n"
                    "  -o, --output OUT  save the pictures as OUT, without a window\n"
                    "      --paper NAME  the paper of the PDF's pages: picture (each picture's own\n"
                    "                    size, the default), a4, a5, a3, letter or legal (each\n"
                    "                    picture fitted whole and centred on a sheet); without\n"
                    "                    -o, the window's page size for this run\n"
                    "      --margin MM   the margin on every side of a sheet, in millimetres\n"
                    "                    (0 to 50, default 10)\n"
                    "      --orientation auto|portrait|landscape\n"
                    "                    which way each sheet stands (auto, the default: as\n"
                    "                    its picture, landscape for a picture wider than high)\n"
                    "      --no-enlarge  pictures smaller than the sheet keep their own size\n"
                    "                    rather than growing to fill it\n"
                    "      --password PASSWORD\n"
                    "                    with -o, the password that opens the PDF documents given\n"
                    "                    (one that needs another is left out)\n"
                    "      --text LANG   with -o, a PDF whose pages' text can be searched, selected\n"
                    "                    and copied, read in the language LANG (eng, deu, fra...,\n"
                    "                    as Tesseract's language packs name them; several joined\n"
                    "                    by +, such as eng+deu)\n"
                    "  -h, --help        show this text\n"
                    "      --version     show the program's version\n"
                    "\n"
                    "Exit status: 0 when every picture became a page without a message, 1 when some\n"
                    "were left out or damaged (the rest is saved, a damaged one as far as it could be\n"
                    "read) or some pages' text could not be read, 2 for a usage error or when nothing\n"
                    "could be saved.\n");
}

// Turns a bare reason into two finished lines: "no pictures to save" becomes "folivane: no
// pictures to save" and the pointer to --help. A reason with its own prefix or line end would show
// them twice.
QString UsageErrorText(const QString& reason)
{
    return QCoreApplication::translate("AppTexts", "folivane: %1\nTry \"folivane --help\".\n").arg(reason);
}

QString PasswordNeedsValueText()
{
    return QCoreApplication::translate("AppTexts", "--password needs the password");
}

QString PaperNeedsNameText()
{
    return QCoreApplication::translate("AppTexts", "--paper needs a4, a5, a3, letter, legal or picture");
}

QString TextNeedsLanguageText()
{
    return QCoreApplication::translate("AppTexts", "--text needs a language, such as eng or eng+deu");
}

// A single arg() call fills the place marker, so a percent sign in the typed name is shown as
// typed and not filled in again.
QString UnknownPaperText(const QByteArray& name)
{
    return QCoreApplication::translate("AppTexts", "unknown paper %1: a4, a5, a3, letter, legal or picture")
        .arg(QString::fromLocal8Bit(name));
}

QString MarginNeedsValueText()
{
    return QCoreApplication::translate("AppTexts", "--margin needs a number of millimetres");
}

// The bounds stand here as words while TakeLayout compares with kLargestMarginMm, so the two have
// to change together.
QString BadMarginText(const QByteArray& value)
{
    return QCoreApplication::translate("AppTexts", "margin %1: a number of millimetres from 0 to 50")
        .arg(QString::fromLocal8Bit(value));
}

QString OrientationNeedsNameText()
{
    return QCoreApplication::translate("AppTexts", "--orientation needs auto, portrait or landscape");
}

QString UnknownOrientationText(const QByteArray& name)
{
    return QCoreApplication::translate("AppTexts", "unknown orientation %1: auto, portrait or landscape")
        .arg(QString::fromLocal8Bit(name));
}

// Latin-1 is enough here: TakeOption passes "-o" or "--output", both plain ASCII.
QString OutputNeedsNameText(const QByteArray& option)
{
    return QCoreApplication::translate("AppTexts", "%1 needs the name of the file to write")
        .arg(QString::fromLatin1(option));
}

// For a value that was given but is empty, as in "--output="; an option that ends the command line
// gets OutputNeedsNameText instead.
QString EmptyOutputNameText()
{
    return QCoreApplication::translate("AppTexts", "the name of the file to write is empty");
}

QString OneOutputOnlyText()
{
    return QCoreApplication::translate("AppTexts", "only one file can be written at a time");
}

QString UnknownOptionText(const QByteArray& option)
{
    return QCoreApplication::translate("AppTexts", "unknown option %1").arg(QString::fromLocal8Bit(option));
}

QString NoPicturesGivenText()
{
    return QCoreApplication::translate("AppTexts", "no pictures to save");
}

// Unlike UnknownOptionText this is a finished line with prefix and line end, so it must not go
// through UsageErrorText or ConsoleLineText.
QString UnknownOptionIgnoredText(const QByteArray& option)
{
    return QCoreApplication::translate("AppTexts", "folivane: unknown option %1 ignored\n")
        .arg(QString::fromLocal8Bit(option));
}

QString ConsoleLineText(const QString& text)
{
    return QStringLiteral("folivane: %1\n").arg(text);
}

QString NoDisplayText()
{
    return QCoreApplication::translate(
        "AppTexts", "no graphical display; to save without one, use folivane -o OUT FILE...");
}

QString SaveEndedText(const QString& what)
{
    // An exception not derived from std::exception has no text to give, and the fallback keeps the
    // printed line from ending after "folivane: ".
    return what.isEmpty() ? QCoreApplication::translate("AppTexts", "the save ended unexpectedly") : what;
}

// The bytes are a file's name, so Qt's own decoding for file names is used. Console::Message adds
// the prefix and the line end.
QString RefusedNameText(const QByteArray& path)
{
    return QCoreApplication::translate("AppTexts", "%1: Invalid file type").arg(QFile::decodeName(path));
}

// Save wraps this in UsageErrorText and returns 2 before it looks at a picture.
QString NoWrittenFormatText(const QByteArray& output)
{
    return QCoreApplication::translate(
               "AppTexts", "%1 names no format to write: end it in .pdf, or .tif, .png, .jpg, ...")
        .arg(QString::fromLocal8Bit(output));
}
