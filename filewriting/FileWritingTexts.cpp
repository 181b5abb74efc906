/*
 * Builds the translated sentences for failed saves; the two folder reasons start in lower case
 * because they follow the colon in the first.
 */
#include "FileWritingTexts.h"

#include <QCoreApplication>

QString CouldNotSaveText(const QString& target, const QString& reason)
{
    // Both are filled in by one call, so a "%2" inside a file's name stays as it is.
    return QCoreApplication::translate("FileWritingTexts", "Could not save \"%1\": %2").arg(target, reason);
}

QString FolderNotWritableText(const QString& folder)
{
    return QCoreApplication::translate("FileWritingTexts",
                                       "the folder \"%1\" cannot be written. Choose another folder.")
        .arg(folder);
}

QString OnlyOwnerReplacesText(const QString& folder)
{
    return QCoreApplication::translate(
               "FileWritingTexts",
               "the file belongs to another user, and the folder \"%1\" lets only its owner replace it. "
               "Choose another folder.")
        .arg(folder);
}
