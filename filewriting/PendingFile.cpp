#include "PendingFile.h"

#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As the kernel counts when it follows links itself.
constexpr int kMostLinksFollowed = 40;
constexpr int kNameAttempts = 100;
constexpr size_t kCopyBufferBytes = 1 << 20;

// The path with every symbolic link followed, though its last file need not exist, so
// a link whose file has not been made yet stays a link and gets its file.
QByteArray FollowLinks(QByteArray path)
{
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
        QByteArray pointed(4096, '\0');
        const ssize_t length = readlink(path.constData(), pointed.data(), static_cast<size_t>(pointed.size()));
        if (length < 0 || length >= pointed.size())
            return path;
        pointed.truncate(length);
        path = pointed.startsWith('/') ? pointed : FolderOf(path) + '/' + pointed;
    }
    return path;
}

QByteArray RandomPart()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray part(6, '\0');
    for (char& letter : part)
        letter = kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
    return part;
}

// A file of a fresh name in the folder, hidden, with the mode the umask gives 0666.
// Not mkostemps: it creates 0600, and a new document is to get the permissions every
// other program's new file gets under the user's umask.
int CreateFresh(const QByteArray& folder, const QByteArray& stem, QByteArray& created)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = folder + "/." + stem + '-' + RandomPart() + ".part";
        const int file = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0) {
            created = name;
            return file;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// What the replaced file had, as far as this process may give it.
void KeepOwnerAndMode(int file, const struct stat& old)
{
    if (fchown(file, old.st_uid, old.st_gid) != 0)
        (void)fchown(file, static_cast<uid_t>(-1), old.st_gid);
    // After the owner: changing it clears the set-id bits.
    (void)fchmod(file, old.st_mode & 07777);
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

int WriteAll(int file, const char* bytes, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t written = pwrite(file, bytes, size, at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes += written;
        size -= static_cast<size_t>(written);
        at += written;
    }
    return 0;
}

int CopyFile(int from, int to, off_t size)
{
    std::vector<char> buffer(kCopyBufferBytes);
    for (off_t at = 0; at < size;) {
        const ssize_t read = pread(from, buffer.data(), buffer.size(), at);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return read < 0 ? errno : EIO;
        if (const int error = WriteAll(to, buffer.data(), static_cast<size_t>(read), at))
            return error;
        at += read;
    }
    return 0;
}

} // namespace

PendingFile::PendingFile(const QByteArray& target) : finalPath(FollowLinks(target)) {}

PendingFile::~PendingFile()
{
    Close();
    if (!temporaryPath.isEmpty())
        unlink(temporaryPath.constData());
}

int PendingFile::Open()
{
    struct stat old {};
    const bool exists = stat(finalPath.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    // Writing in place would be refused; replacing by rename must not get round it.
    if (exists && access(finalPath.constData(), W_OK) != 0)
        return errno;
    const int error = OpenBeside();
    if (error == 0) {
        if (exists)
            KeepOwnerAndMode(descriptor, old);
    } else if (!exists || (error != EACCES && error != EPERM) || OpenStaging() != 0) {
        return error;
    }
    stream = std::make_unique<CheckedStream>(descriptor, !staged);
    return Stream() ? 0 : stream->Finish();
}

int PendingFile::OpenBeside()
{
    descriptor = CreateFresh(FolderOf(finalPath), FileNameOf(finalPath), temporaryPath);
    return descriptor >= 0 ? 0 : errno;
}

int PendingFile::OpenStaging()
{
    QByteArray staging;
    descriptor = CreateFresh(QFile::encodeName(QDir::tempPath()), QByteArrayLiteral("folivane-staging"), staging);
    if (descriptor < 0)
        return errno;
    // Unnamed from the start: nothing of it can be left behind.
    unlink(staging.constData());
    staged = true;
    return 0;
}

int PendingFile::Finish()
{
    int error = stream->Finish();
    stream.reset();
    if (error == 0 && !staged && fsync(descriptor) != 0)
        error = errno;
    if (!staged) {
        if (close(descriptor) != 0 && error == 0)
            error = errno;
        descriptor = -1;
    }
    return error;
}

int PendingFile::PutInPlace()
{
    if (staged)
        return CopyInPlace();
    if (rename(temporaryPath.constData(), finalPath.constData()) == 0) {
        temporaryPath.clear();
        return SyncFolder(FolderOf(finalPath));
    }
    // In a shared folder (the sticky bit) another user's file may be written but not
    // replaced: the finished copy then goes over it in place.
    const int error = errno;
    if (error != EPERM && error != EACCES)
        return error;
    descriptor = open(temporaryPath.constData(), O_RDONLY | O_CLOEXEC);
    return descriptor >= 0 ? CopyInPlace() : error;
}

int PendingFile::CopyInPlace()
{
    const off_t size = lseek(descriptor, 0, SEEK_END);
    if (size < 0)
        return errno;
    const int target = open(finalPath.constData(), O_WRONLY | O_CLOEXEC);
    if (target < 0)
        return errno;
    // The room for the new content first, so a full disk stops the copy before any old
    // byte is overwritten. Not every file system can reserve room; those go on.
    int error = fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP ? 0 : errno;
    if (error == 0)
        error = CopyFile(descriptor, target, size);
    if (error == 0 && ftruncate(target, size) != 0)
        error = errno;
    if (error == 0 && fsync(target) != 0)
        error = errno;
    if (close(target) != 0 && error == 0)
        error = errno;
    return error;
}

void PendingFile::Close()
{
    stream.reset();
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}
