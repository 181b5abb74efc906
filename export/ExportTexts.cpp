/*
 * Builds the messages of a save, each looked up for translation at the moment of the call and then
 * filled in with names, numbers and reasons. The functions share no state and can be called in any
 * order. Paths arrive as file-system bytes and go through QFile::decodeName before they enter a
 * text. The context "ExportTexts" is part of each lookup's key, so changing it or an English text
 * loses the existing translation.
 */
#include "ExportTexts.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QFile>

QString NoPicturesToSaveText()
{
    return QCoreApplication::translate("ExportTexts", "There are no pictures to save.");
}

QString SavingText(int slot, int count)
{
    // `slot` counts from 0: with a count of 5, slot 4 gives "Saving page 5 of 5" and slot 5 the
    // closing text.
    return slot < count
               ? QCoreApplication::translate("ExportTexts", "Saving page %1 of %2").arg(slot + 1).arg(count)
               : QCoreApplication::translate("ExportTexts", "Writing the document");
}

QString ReplaceQuestionText(const QList<QByteArray>& existing)
{
    // value(0) yields an empty array for an empty list, where first() would be out of bounds.
    const QString first = QFile::decodeName(FileNameOf(existing.value(0)));
    if (existing.size() == 1)
        return QCoreApplication::translate("ExportTexts", "%1 already exists. Do you want to replace it?")
            .arg(first);
    const int count = static_cast<int>(existing.size());
    // The count passed to translate() fills %n and picks the language's plural form; arg() fills
    // only %1.
    return QCoreApplication::translate(
               "ExportTexts",
               "%n of the files to be written already exist, such as %1. Do you want to replace them?",
               nullptr, count)
        .arg(first);
}

QString ReplaceQuestionCaption()
{
    return QCoreApplication::translate("ExportTexts", "Confirm Save As");
}

QString PageFolderFailureText(const QString& folder, const QString& reason)
{
    // Both values go into one arg() call, so a "%2" within the folder's name is not taken for the
    // reason's place.
    return QCoreApplication::translate("ExportTexts", "Could not make a folder for the pages in \"%1\": %2")
        .arg(folder, reason);
}

QString PageWriteFailureText(const QByteArray& source, const QByteArray& part, const QString& reason)
{
    return QCoreApplication::translate(
               "ExportTexts", "Could not write the pages of \"%1\" in the temporary folder \"%2\": %3")
        .arg(QFile::decodeName(source), QFile::decodeName(FolderOf(part)), reason);
}

QString FailedInSaveText(int count)
{
    return QCoreApplication::translate(
        "ExportTexts", "%n problems were met while saving. The details list each with its reason.", nullptr,
        count);
}

QString LeftOutSummaryText(int pages, const QByteArray& target, const QList<QByteArray>& leftOut)
{
    // Names keep the order of `leftOut`, duplicates included.
    QStringList names;
    for (const QByteArray& path : leftOut)
        names.append(QFile::decodeName(FileNameOf(path)));
    return QCoreApplication::translate("ExportTexts", "Pages saved to %1: %2. Left out: %3")
        .arg(QFile::decodeName(FileNameOf(target)))
        .arg(pages)
        .arg(names.join(QStringLiteral(", ")));
}

QString PageLeftOutText(const QByteArray& source, int page, const QString& why)
{
    // `page` counts from 0, the text from 1.
    return QCoreApplication::translate("ExportTexts", "Page %1 of \"%2\" was left out: %3")
        .arg(page + 1)
        .arg(QFile::decodeName(source))
        .arg(why);
}

QString ChangedWhileSavingText(const QByteArray& source)
{
    return QCoreApplication::translate(
               "ExportTexts", "\"%1\" changed while the document was being written, and was left out.")
        .arg(QFile::decodeName(source));
}

QString FileExistsText()
{
    // Lower case and without a full stop, as are the reasons below, so that it can end another
    // sentence after a colon.
    return QCoreApplication::translate("ExportTexts", "the file already exists");
}

QString TiffNotBegunText()
{
    return QCoreApplication::translate("ExportTexts", "the file could not be begun");
}

QString WritingStoppedText()
{
    return QCoreApplication::translate("ExportTexts", "the writing was stopped");
}

QString TiffStripFailedText()
{
    return QCoreApplication::translate("ExportTexts", "a strip could not be written");
}

QString TiffPageFailedText()
{
    return QCoreApplication::translate("ExportTexts", "a page could not be written");
}

QString TiffNotEndedText()
{
    return QCoreApplication::translate("ExportTexts", "the file could not be ended");
}

QString PixelsNotHandedOutText()
{
    return QCoreApplication::translate("ExportTexts",
                                       "the imaging library could not hand out the picture's pixels");
}
