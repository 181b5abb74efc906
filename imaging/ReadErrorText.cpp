/*
 * Words failures for the user, with a fallback where no reason is given.
 */
#include "ReadErrorText.h"

#include "ErrorBox.h"

#include <QFile>

QString ReadErrorText(MagickWand* wand, const QByteArray& path)
{
    const QString text = ImagingErrorText(wand);
    if (!text.isEmpty())
        return text;
    // Reached, for one, by an EMF that could not be rendered: the library was not asked to read it
    // and has no error to give.
    return QStringLiteral("The picture could not be read: %1").arg(QFile::decodeName(path));
}

QString UnexpectedFailureText(const QByteArray& path, const std::string& what)
{
    const QString reason = what.empty() ? QStringLiteral("an unexpected error") : QString::fromLocal8Bit(what);
    return QStringLiteral("The picture \"%1\" could not be processed: %2.").arg(QFile::decodeName(path), reason);
}
