/*
 * Builds the question from the first existing file's name and, for several, their number, then
 * asks it in a warning box.
 */
#include "ReplaceQuestion.h"

#include "ErrorBox.h"
#include "MessageBox.h"

#include <QFile>
#include <QFileInfo>

QString ReplaceQuestionText(const QList<QByteArray>& existing)
{
    const QString first = QFileInfo(QFile::decodeName(existing.value(0))).fileName();
    if (existing.size() == 1)
        return QStringLiteral("%1 already exists. Do you want to replace it?").arg(first);
    // The name goes in last, so a percent sign in it is not taken for a place marker.
    return QStringLiteral("%1 of the files to be written already exist, such as %2. Do you want to replace them?")
        .arg(existing.size())
        .arg(first);
}

bool AskToReplace(const QList<QByteArray>& existing)
{
    return platform::AskYesNo(ErrorBoxOwner(), ReplaceQuestionText(existing), QStringLiteral("Confirm Save As"),
                              QMessageBox::Warning);
}
