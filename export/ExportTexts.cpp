#include "ExportTexts.h"

#include "FileNames.h"

#include <QFile>

QString NoPicturesToSaveText()
{
    return QStringLiteral("There are no pictures to save.");
}

QString SavingText(int slot, int count)
{
    return slot < count ? QStringLiteral("Saving page %1 of %2").arg(slot + 1).arg(count)
                        : QStringLiteral("Writing the document");
}

QString ReplaceQuestionText(const QList<QByteArray>& existing)
{
    const QString first = QFile::decodeName(FileNameOf(existing.value(0)));
    if (existing.size() == 1)
        return QStringLiteral("%1 already exists. Do you want to replace it?").arg(first);
    return QStringLiteral(
               "%1 of the files to be written already exist, such as %2. Do you want to replace them?")
        .arg(existing.size())
        .arg(first);
}

QString ReplaceQuestionCaption()
{
    return QStringLiteral("Confirm Save As");
}

QString PageFolderFailureText(const QString& folder, const QString& reason)
{
    return QStringLiteral("Could not make a folder for the pages in \"%1\": %2").arg(folder, reason);
}

QString PageWriteFailureText(const QByteArray& source, const QByteArray& part, const QString& reason)
{
    return QStringLiteral("Could not write the pages of \"%1\" in the temporary folder \"%2\": %3")
        .arg(QFile::decodeName(source), QFile::decodeName(FolderOf(part)), reason);
}

QString SameReasonText(const QString& first, const QStringList& otherNames)
{
    return QStringLiteral("%1\n\nThe same for: %2").arg(first, otherNames.join(QStringLiteral(", ")));
}

QString LeftOutSummaryText(int saved, int count, const QByteArray& target, const QList<QByteArray>& leftOut)
{
    QStringList names;
    for (const QByteArray& path : leftOut)
        names.append(QFile::decodeName(FileNameOf(path)));
    return QStringLiteral("Saved %1 of %2 pages to %3. Left out: %4")
        .arg(saved)
        .arg(count)
        .arg(QFile::decodeName(FileNameOf(target)), names.join(QStringLiteral(", ")));
}
