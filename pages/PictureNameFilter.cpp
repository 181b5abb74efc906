/*
 * Makes a wildcard pattern of each accepted extension, adds PDF last and joins them with spaces.
 */
#include "PictureNameFilter.h"

#include "FileNames.h"
#include "IntakeTexts.h"

#include <QStringList>

QString PictureNameFilter()
{
    QStringList patterns;
    for (const QByteArray& extension : AcceptedExtensions())
        patterns << u'*' + QString::fromLatin1(extension);
    patterns << QStringLiteral("*.pdf");
    return PicturesFilterText(patterns.join(u' '));
}
