#include "ReadErrorText.h"

#include "ErrorBox.h"

#include <QFile>

QString ReadErrorText(MagickWand* wand, const QByteArray& path)
{
    const QString text = ImagingErrorText(wand);
    if (!text.isEmpty())
        return text;
    return QStringLiteral("The picture could not be read: %1").arg(QFile::decodeName(path));
}
