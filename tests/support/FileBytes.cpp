/*
 * Reads and writes whole files for tests, through Qt for a QString path and through C stdio for a
 * QByteArray path, whose bytes reach fopen unchanged. Both routes report failure by value: an
 * empty array from a read, false from a write. A further helper sets modification times back with
 * utimensat.
 */
#include "FileBytes.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A null handle from a failed fopen is never passed to fclose, so callers need only test it.
FileHandle Open(const QByteArray& path, const char* mode)
{
    return {std::fopen(path.constData(), mode), &std::fclose};
}

} // namespace

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ReadBytes(const QByteArray& path)
{
    const FileHandle file = Open(path, "rb");
    if (!file)
        return {};
    QByteArray bytes;
    char chunk[65536];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, qsizetype(read));
    // fread returns 0 at the end and on an error alike; only ferror tells them apart, and partial
    // content is dropped.
    return std::ferror(file.get()) ? QByteArray() : bytes;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool WriteBytes(const QByteArray& path, const QByteArray& bytes)
{
    FileHandle file = Open(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get())
                         == size_t(bytes.size());
    // Closing is where a full disk may show.
    return std::fclose(file.release()) == 0 && written;
}

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool SetTimesBack(const QString& folder, int seconds)
{
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    bool all = true;
    const QDir in(folder);
    // The entries first: changing them does not change the folder's own time.
    for (const QString& name :
         in.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        all = utimensat(AT_FDCWD, QFile::encodeName(in.filePath(name)).constData(), times,
                        AT_SYMLINK_NOFOLLOW)
                  == 0
              && all;
    // Flag 0 follows a link given as the folder, while entries that are links are changed
    // themselves.
    return utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0 && all;
}
