#include "IntakeTexts.h"

#include <QCoreApplication>

#include <algorithm>

QString InvalidFileTypeText()
{
    return QCoreApplication::translate("IntakeTexts", "Invalid file type");
}

QString ReadingDocumentText(const QString& name)
{
    return QCoreApplication::translate("IntakeTexts", "Reading %1").arg(name);
}

QString AddingText(int added, int count)
{
    return QCoreApplication::translate("IntakeTexts", "Adding picture %1 of %2")
        .arg(std::min(added + 1, count))
        .arg(count);
}

QString SameReasonInDropText(const QString& first, const QStringList& otherNames)
{
    return QCoreApplication::translate("IntakeTexts", "%1\n\nThe same for: %2")
        .arg(first, otherNames.join(QStringLiteral(", ")));
}

QString NoPicturesInFolderText(const QString& folder)
{
    return QCoreApplication::translate("IntakeTexts", "There are no pictures to add in the folder \"%1\".")
        .arg(folder);
}

QString FolderNotListedText(const QString& folder, const QString& reason)
{
    return QCoreApplication::translate("IntakeTexts", "Could not open the folder \"%1\": %2")
        .arg(folder, reason);
}

QString PasteFolderFailureText(const QString& folder)
{
    return QCoreApplication::translate(
               "IntakeTexts", "The pasted picture could not be kept: the folder %1 could not be made.")
        .arg(folder);
}

QString PasteKeepFailureText(const QString& reason)
{
    return QCoreApplication::translate("IntakeTexts", "The pasted picture could not be kept: %1").arg(reason);
}

QString PasteWriteFailureText(const QString& path)
{
    return QCoreApplication::translate("IntakeTexts", "The pasted picture could not be written to %1.")
        .arg(path);
}

QString PicturesFilterText(const QString& patterns)
{
    return QCoreApplication::translate("IntakeTexts", "Pictures (%1)").arg(patterns);
}

QString DeleteText()
{
    return QCoreApplication::translate("IntakeTexts", "Delete");
}

QString TurnLeftText()
{
    return QCoreApplication::translate("IntakeTexts", "Turn left");
}

QString TurnRightText()
{
    return QCoreApplication::translate("IntakeTexts", "Turn right");
}

QString MoveToFirstText()
{
    return QCoreApplication::translate("IntakeTexts", "Move to first");
}

QString MoveToLastText()
{
    return QCoreApplication::translate("IntakeTexts", "Move to last");
}

QString MoveText()
{
    return QCoreApplication::translate("IntakeTexts", "Move");
}

QString ClearAllText()
{
    return QCoreApplication::translate("IntakeTexts", "Clear all");
}

QString AddPicturesText(int count)
{
    return count == 1 ? QCoreApplication::translate("IntakeTexts", "Add picture")
                      : QCoreApplication::translate("IntakeTexts", "Add pictures");
}

QString WrongPasswordText(const QString& name)
{
    return QCoreApplication::translate("IntakeTexts", "The password does not open %1.").arg(name);
}

QString PdfUnreadableText(const QString& name)
{
    return QCoreApplication::translate("IntakeTexts",
                                       "%1 could not be read: it is not a PDF document, or it is "
                                       "damaged beyond repair.")
        .arg(name);
}

QString SplitIntoPagesText()
{
    return QCoreApplication::translate("IntakeTexts", "Split into pages");
}

QString PagesInFileText(int pages)
{
    return QCoreApplication::translate("IntakeTexts", "%n pages", nullptr, pages);
}
