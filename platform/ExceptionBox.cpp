/*
 * Builds the text and caption of a critical message box that has no owner window.
 */
#include "ExceptionBox.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QString ExceptionBoxText(const QString& message)
{
    // "Disk full" gains a full stop, while "Stop!" stays as it is because '!' sorts before '.'.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString ApplicationTitle(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // The first character keeps its case: "MyApp.bin" gives "Myapp".
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void ShowExceptionBox(const QString& message)
{
    ShowMessageBox(nullptr, ExceptionBoxText(message),
                   ApplicationTitle(QCoreApplication::applicationFilePath()), QMessageBox::Critical);
}

} // namespace platform
