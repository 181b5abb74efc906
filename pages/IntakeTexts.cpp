/*
 * Builds the intake's sentences and leaves showing them to the caller.
 */
#include "IntakeTexts.h"

#include <algorithm>

QString InvalidFileTypeText()
{
    return QStringLiteral("Invalid file type");
}

QString AddingText(int added, int count)
{
    // With 120 pictures, 0 added gives "1 of 120", and 120 added stays at 120.
    return QStringLiteral("Adding picture %1 of %2").arg(std::min(added + 1, count)).arg(count);
}

QString SameReasonInDropText(const QString& first, const QStringList& otherNames)
{
    return QStringLiteral("%1\n\nThe same for: %2").arg(first, otherNames.join(QStringLiteral(", ")));
}

QString NoPicturesInFolderText(const QString& folder)
{
    return QStringLiteral("There are no pictures to add in the folder \"%1\".").arg(folder);
}

QString FolderNotListedText(const QString& folder, const QString& reason)
{
    // Both values go in at once, so a "%2" in a folder's name stays as it is.
    return QStringLiteral("Could not open the folder \"%1\": %2").arg(folder, reason);
}
