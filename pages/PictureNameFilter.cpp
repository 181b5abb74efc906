/*
 * Joins the accepted extensions into one dialog filter, putting a star before each: ".jpg" becomes
 * "*.jpg".
 */
#include "PictureNameFilter.h"

#include "FileNames.h"

#include <QStringList>

QString PictureNameFilter()
{
    QStringList patterns;
    for (const QByteArray& extension : AcceptedExtensions())
        patterns << u'*' + QString::fromLatin1(extension);
    return QStringLiteral("Pictures (%1)").arg(patterns.join(u' '));
}
