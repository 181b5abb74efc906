#include "PageFolders.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("folivane-pages-");

// The process that made the folder, or 0 for a name not of that pattern: a save's page
// folder, or the imaging session's folder for the library's own files.
pid_t MakerOf(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^folivane-(?:pages|library)-([0-9]+)-[A-Za-z0-9]+$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? static_cast<pid_t>(match.captured(1).toLongLong()) : 0;
}

bool OurOwnFolder(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == geteuid();
}

bool StillRuns(pid_t process)
{
    return process == getpid() || kill(process, 0) == 0 || errno != ESRCH;
}

} // namespace

QString PageFolderTemplate()
{
    return kPrefix + QString::number(getpid()) + QStringLiteral("-XXXXXX");
}

void RemoveStalePageFolders(const QString& folder)
{
    const QDir temporary(folder);
    const QStringList names = temporary.entryList({kPrefix + '*', QStringLiteral("folivane-library-*")},
                                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot
                                                      | QDir::NoSymLinks);
    for (const QString& name : names) {
        const pid_t maker = MakerOf(name);
        const QString path = temporary.filePath(name);
        if (maker > 0 && OurOwnFolder(path) && !StillRuns(maker))
            QDir(path).removeRecursively();
    }
}
