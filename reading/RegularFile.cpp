#include "RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsNoRegularFile(const QByteArray& path)
{
    struct stat status {};
    return stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

FileAccess AccessOf(const QByteArray& path)
{
    struct stat status {};
    if (stat(path.constData(), &status) != 0)
        return {FileAccess::Kind::Refused, errno};
    if (S_ISDIR(status.st_mode))
        return {FileAccess::Kind::Folder, 0};
    if (!S_ISREG(status.st_mode))
        return {FileAccess::Kind::NotRegular, 0};
    // Waits where the library's own open would (a file held by another, as on a slow
    // network folder).
    const int file = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return {FileAccess::Kind::Refused, errno};
    close(file);
    return {FileAccess::Kind::Readable, 0};
}
