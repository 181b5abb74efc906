#include "TemporaryFiles.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = ".folivane-";
constexpr qsizetype kPrefixLength = sizeof kPrefix - 1;
constexpr int kProcessDigits = 7; // the kernel's largest process id, 4194304, has 7
constexpr int kRandomLetters = 6;
constexpr qsizetype kNameLength = kPrefixLength + kProcessDigits + 1 + kRandomLetters;
constexpr int kNameAttempts = 100;
// The program's mark on each of these files, an extended attribute naming its process.
constexpr char kMarkAttribute[] = "user.folivane.writer";

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QByteArray FreshName()
{
    QByteArray name = kPrefix + QByteArray::number(getpid()).rightJustified(kProcessDigits, '0') + '-';
    for (int letter = 0; letter < kRandomLetters; ++letter)
        name += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
    return name;
}

bool IsLetterOrDigit(char c)
{
    return c != '\0' && std::strchr(kLetters, c) != nullptr;
}

// The process that made a file of our name, or 0 when the name is not one of ours.
pid_t WriterOf(const char* name)
{
    const QByteArray bytes(name);
    if (bytes.size() != kNameLength || !bytes.startsWith(kPrefix)
        || bytes[kNameLength - kRandomLetters - 1] != '-')
        return 0;
    const QByteArray digits = bytes.mid(kPrefixLength, kProcessDigits);
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
    }
    for (char c : bytes.right(kRandomLetters)) {
        if (!IsLetterOrDigit(c))
            return 0;
    }
    return static_cast<pid_t>(digits.toInt());
}

bool ProcessEnded(pid_t process)
{
    return kill(process, 0) != 0 && errno == ESRCH;
}

QByteArray MarkOf(pid_t writer)
{
    return "Folivane " + QByteArray::number(writer);
}

// Set before the file has its name, where the file system keeps extended attributes.
void Mark(int descriptor)
{
    const QByteArray mark = MarkOf(getpid());
    (void)fsetxattr(descriptor, kMarkAttribute, mark.constData(), size_t(mark.size()), 0);
}

// Whether the open file bears the mark of `writer`. Where the file system keeps no
// extended attributes at all (FAT, older NFS), no file bears one, and the name, of
// which no one else makes files, has to stand for it.
bool BearsMark(int descriptor, pid_t writer)
{
    char value[64];
    const ssize_t length = fgetxattr(descriptor, kMarkAttribute, value, sizeof value);
    if (length < 0)
        return errno == ENOTSUP;
    return QByteArray(value, int(length)) == MarkOf(writer);
}

// No age stands for an ended process: a writer may wait on a slow network folder for
// hours, and a process id given again keeps its files only until that process ends.
bool MayBeLeftover(const struct stat& status, pid_t writer)
{
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1
           && ProcessEnded(writer);
}

struct Closer {
    void operator()(DIR* folder) const { closedir(folder); }
};

// Removes the file only while holding its lock, so never one a writer holds, and only
// when it bears the mark of the process its name names.
void RemoveIfUnlocked(int folder, const char* name, const struct stat& seen, pid_t writer)
{
    // For writing first: where locks are the file system's (NFS), an exclusive one
    // takes a file open for writing.
    int file = openat(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return;
    struct stat opened {};
    if (fstat(file, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino
        && BearsMark(file, writer) && flock(file, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
    close(file);
}

} // namespace

int CreateTemporaryFile(const QByteArray& folder, int& descriptor, QByteArray& path)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = folder + '/' + FreshName();
        // 0600 while it is written, so no other user opens a private document in
        // between; once whole it gets the mode kept or the umask's (PendingFile::Finish).
        const int file = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file >= 0) {
            // Some file systems have no locks; the process id then tells alone.
            (void)flock(file, LOCK_EX | LOCK_NB);
            Mark(file);
            descriptor = file;
            path = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int NameTemporaryFile(int descriptor, const QByteArray& folder, QByteArray& path)
{
    // Locked and marked from before it has a name until it is closed.
    (void)flock(descriptor, LOCK_EX | LOCK_NB);
    Mark(descriptor);
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(descriptor);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = folder + '/' + FreshName();
        // Through /proc as any user may; without /proc, the privileged way.
        if (linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0
            || (errno == ENOENT && linkat(descriptor, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)) {
            path = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

void RemoveLeftoverTemporaryFiles(const QByteArray& folder)
{
    const std::unique_ptr<DIR, Closer> entries(opendir(folder.constData()));
    if (!entries)
        return;
    const int folderDescriptor = dirfd(entries.get());
    while (const dirent* entry = readdir(entries.get())) {
        const pid_t writer = WriterOf(entry->d_name);
        if (writer == 0 || writer == getpid())
            continue;
        struct stat status {};
        if (fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && MayBeLeftover(status, writer))
            RemoveIfUnlocked(folderDescriptor, entry->d_name, status, writer);
    }
}
