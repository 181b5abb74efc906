/*
 * Gathers the PNG renderings embedded as resources into one QIcon of several sizes.
 */
#include "ProgramIcon.h"

#include <QDirIterator>

QIcon ProgramIcon()
{
    QIcon icon;
    QDirIterator renderings(QStringLiteral(":/folivane/icons"), {QStringLiteral("*.png")});
    while (renderings.hasNext())
        icon.addFile(renderings.next());
    return icon;
}
