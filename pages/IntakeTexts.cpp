#include "IntakeTexts.h"

#include <algorithm>

QString InvalidFileTypeText()
{
    return QStringLiteral("Invalid file type");
}

QString AddingText(int added, int count)
{
    return QStringLiteral("Adding picture %1 of %2").arg(std::min(added + 1, count)).arg(count);
}

QString SameReasonInDropText(const QString& first, const QStringList& otherNames)
{
    return QStringLiteral("%1\n\nThe same for: %2").arg(first, otherNames.join(QStringLiteral(", ")));
}
