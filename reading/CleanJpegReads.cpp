/*
 * Keeps one process-wide set of file identities behind a mutex. A caller takes an identity from a
 * path or an open descriptor, then stores it or asks for it; since the lookup compares the whole
 * identity, a file that has changed is simply not found.
 */
#include "CleanJpegReads.h"

#include <QHash>
#include <QSet>

#include <mutex>

#include <sys/stat.h>

// Covers the same fields as the comparison, as QSet needs equal identities to hash alike.
size_t qHash(const FileIdentity& file, size_t seed = 0)
{
    return qHashMulti(seed, file.device, file.inode, file.size, file.modifiedNs, file.changedNs);
}

namespace {

constexpr qsizetype kMostRemembered = 65536;

std::optional<FileIdentity> IdentityOfStatus(const struct stat& status)
{
    const auto nanoseconds = [](const timespec& time) {
        // One 64-bit number for both parts: 2 s and 5 ns give 2000000005.
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                        nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

struct Remembered {
    std::mutex mutex;
    QSet<FileIdentity> files;
};

// Made on first use, which the language guards against threads arriving together.
Remembered& CleanReads()
{
    static Remembered remembered;
    return remembered;
}

} // namespace

std::optional<FileIdentity> IdentityOfFile(const QByteArray& path)
{
    struct stat status {};
    if (stat(path.constData(), &status) != 0)
        return std::nullopt;
    return IdentityOfStatus(status);
}

std::optional<FileIdentity> IdentityOfOpenFile(int descriptor)
{
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0)
        return std::nullopt;
    return IdentityOfStatus(status);
}

void RememberCleanJpegRead(const FileIdentity& file)
{
    Remembered& remembered = CleanReads();
    std::lock_guard lock(remembered.mutex);
    // Checked before the insert, so the set never grows beyond the limit.
    if (remembered.files.size() >= kMostRemembered)
        remembered.files.clear();
    remembered.files.insert(file);
}

bool ReadCleanlyBefore(const FileIdentity& file)
{
    Remembered& remembered = CleanReads();
    std::lock_guard lock(remembered.mutex);
    return remembered.files.contains(file);
}

void ForgetCleanJpegReads()
{
    Remembered& remembered = CleanReads();
    std::lock_guard lock(remembered.mutex);
    remembered.files.clear();
}
