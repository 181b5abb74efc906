/*
 * Gives the process a mount namespace of its own and mounts size-limited tmpfs folders in it.
 * EnterPrivateMounts stores its outcome in privateMounts; a SmallFilesystem built while that is
 * false stays unmounted, so the call must come before the first object.
 */
#include "SmallFilesystem.h"

#include "FileBytes.h"

#include <QByteArray>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool privateMounts = false;

// Outside root, a user namespace in which this process is root, mapped to itself.
bool EnterUserNamespace()
{
    // Both ids are read before unshare: in a new user namespace without maps they would read as
    // the overflow id. For uid 1000 the map line becomes "1000 1000 1".
    const QByteArray uid = QByteArray::number(getuid());
    const QByteArray gid = QByteArray::number(getgid());
    // The order matters: the maps belong to the namespace unshare creates, and without privileges
    // gid_map can be written only after setgroups is denied.
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0
           && WriteBytes(QStringLiteral("/proc/self/setgroups"), "deny")
           && WriteBytes(QStringLiteral("/proc/self/uid_map"), uid + ' ' + uid + " 1")
           && WriteBytes(QStringLiteral("/proc/self/gid_map"), gid + ' ' + gid + " 1");
}

} // namespace

bool EnterPrivateMounts()
{
    const bool entered = geteuid() == 0 ? unshare(CLONE_NEWNS) == 0 : EnterUserNamespace();
    // Nothing mounted here may reach the rest of the system.
    privateMounts = entered && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return privateMounts;
}

SmallFilesystem::SmallFilesystem(const QString& path, qint64 bytes) : path_(path)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    mounted_ = privateMounts
               && mount("folivane-test", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData())
                      == 0;
}

SmallFilesystem::~SmallFilesystem()
{
    // MNT_DETACH takes the folder away even while a file in it is still open.
    if (mounted_)
        umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

qint64 SmallFilesystem::FreeBytes() const
{
    struct statvfs status {};
    if (statvfs(QFile::encodeName(path_).constData(), &status) != 0)
        return -1;
    return static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
}
