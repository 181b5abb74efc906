/*
 * Fills in a translated sentence for the user, turning the zero-based page into page + 1.
 */
#include "ThumbnailTexts.h"

#include <QCoreApplication>
#include <QFile>

QString PdfPageUnreadableText(const QByteArray& path, int page)
{
    return QCoreApplication::translate("ThumbnailTexts", "Page %1 of %2 could not be read.")
        .arg(page + 1)
        .arg(QFile::decodeName(path));
}
