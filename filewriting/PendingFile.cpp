#include "PendingFile.h"

#include "FileNames.h"
#include "TemporaryFiles.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As the kernel counts when it follows links itself.
constexpr int kMostLinksFollowed = 40;

// The path with every symbolic link followed, though its last file need not exist, so
// a link whose file has not been made yet stays a link and gets its file.
QByteArray FollowLinks(QByteArray path)
{
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
        QByteArray pointed(4096, '\0');
        const ssize_t length = readlink(path.constData(), pointed.data(),
                                        static_cast<size_t>(pointed.size()));
        if (length < 0 || length >= pointed.size())
            return path;
        pointed.truncate(length);
        path = pointed.startsWith('/') ? pointed : FolderOf(path) + '/' + pointed;
    }
    return path;
}

// In a folder with the sticky bit (a shared folder) only the owner of a file, or of the
// folder, may rename over it, though others may be allowed to write it.
bool OnlyOwnerMayReplace(const QByteArray& folder, const struct stat& old)
{
    struct stat status {};
    if (stat(folder.constData(), &status) != 0 || (status.st_mode & S_ISVTX) == 0)
        return false;
    const uid_t user = geteuid();
    return user != 0 && old.st_uid != user && status.st_uid != user;
}

// What the replaced file had, as far as this process may give it.
void KeepOwnerAndMode(int file, const struct stat& old)
{
    if (fchown(file, old.st_uid, old.st_gid) != 0)
        (void)fchown(file, static_cast<uid_t>(-1), old.st_gid);
    // After the owner: changing it clears the set-id bits.
    (void)fchmod(file, old.st_mode & 07777);
}

// The mode a new file gets from the user's umask, as /proc tells it without changing
// it (umask() sets it for every thread while it asks).
mode_t NewFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    mode_t mask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool read = false;
                const uint value = line.mid(6).trimmed().toUInt(&read, 8);
                if (read)
                    mask = static_cast<mode_t>(value);
                break;
            }
        }
    }
    return 0666 & ~mask;
}

int SyncFolder(const QByteArray& folder)
{
    const int file = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0)
        return errno;
    // Some file systems cannot sync a folder; the rename stands all the same.
    const int error = fsync(file) == 0 || errno == EINVAL ? 0 : errno;
    close(file);
    return error;
}

} // namespace

PendingFile::PendingFile(const QByteArray& target) : finalPath_(FollowLinks(target))
{}

PendingFile::~PendingFile()
{
    // Removed while still locked, so that no clean-up in another process meets it free.
    if (!temporaryPath_.isEmpty())
        unlink(temporaryPath_.constData());
    Close();
}

QByteArray PendingFile::Folder() const
{
    return FolderOf(finalPath_);
}

int PendingFile::Open()
{
    struct stat old {};
    const bool exists = stat(finalPath_.constData(), &old) == 0;
    // Links that lead round in a circle name no file: the link is not replaced.
    if (!exists && errno == ELOOP)
        return ELOOP;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    // Writing the file would be refused; replacing it by rename must not get round it.
    if (exists && access(finalPath_.constData(), W_OK) != 0)
        return errno;
    // Rather than write a whole document only to find it cannot take the file's place.
    if (exists && OnlyOwnerMayReplace(Folder(), old))
        return OnlyOwnerReplaces;
    if (const int error = OpenInFolder())
        return error == EACCES || error == EPERM ? FolderNotWritable : error;
    replaces_ = exists;
    replaced_ = old;
    RemoveLeftoverTemporaryFiles(Folder());
    stream_ = std::make_unique<CheckedStream>(descriptor_, true);
    return Stream() ? 0 : stream_->Finish();
}

int PendingFile::OpenInFolder()
{
    // No name until it is whole: a write ended by force, even by a power cut, leaves
    // nothing in the user's folder.
    // Private while it is written (see CreateTemporaryFile); Finish widens it.
    descriptor_ = open(Folder().constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor_ >= 0)
        return 0;
    // The file system (or an old kernel) cannot make a file of no name.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    return CreateTemporaryFile(Folder(), descriptor_, temporaryPath_);
}

int PendingFile::Finish()
{
    int error = stream_->Finish();
    stream_.reset();
    if (error == 0) {
        if (replaces_)
            KeepOwnerAndMode(descriptor_, replaced_);
        else
            (void)fchmod(descriptor_, NewFileMode());
    }
    if (error == 0 && fsync(descriptor_) != 0)
        error = errno;
    if (error == 0 && temporaryPath_.isEmpty())
        error = NameTemporaryFile(descriptor_, Folder(), temporaryPath_);
    // Kept open, and so locked, until it has taken the target's place: once named, a
    // file that is not locked is a leftover to a clean-up in another process (where
    // locks are the file system's, as on NFS, closing any descriptor of the file ends
    // them). Its data is on the disk already, so closing it later can lose nothing.
    return error;
}

int PendingFile::PutInPlace()
{
    const int error = rename(temporaryPath_.constData(), finalPath_.constData()) == 0 ? 0 : errno;
    if (error != 0)
        return error;
    temporaryPath_.clear();
    Close();
    return SyncFolder(Folder());
}

void PendingFile::Close()
{
    stream_.reset();
    if (descriptor_ >= 0)
        close(descriptor_);
    descriptor_ = -1;
}
