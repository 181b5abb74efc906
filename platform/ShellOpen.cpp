/*
 * Opens addresses and files through the desktop; fromLocalFile keeps a '#' within the file name.
 */
#include "ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

void OpenAddress(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

void OpenFile(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
