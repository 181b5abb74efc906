/*
 * Finds the program's own files from the executable's folder, looking at the disk on each call and
 * trying the file beside the executable first.
 */
#include "ModulePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString ModuleFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ProgramFilePath(const QString& moduleFolder, const QString& dataFolder, const QString& name)
{
    const QDir module(moduleFolder);
    const QString beside = module.filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    // From "/usr/bin" and "../share/x", the name "a" gives "/usr/share/x/a"; an absolute
    // dataFolder would replace the module folder.
    const QString installed = QDir::cleanPath(module.filePath(dataFolder + u'/' + name));
    if (QFileInfo::exists(installed))
        return installed;
    return beside;
}

QString InstalledDataFolder()
{
    return QStringLiteral(FOLIVANE_DATA_FROM_MODULE);
}

QString ProgramFilePath(const QString& name)
{
    return ProgramFilePath(ModuleFolder(), InstalledDataFolder(), name);
}

} // namespace platform
