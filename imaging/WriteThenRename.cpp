#include "WriteThenRename.h"

#include "ErrorBox.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kRandomPart[] = "-XXXXXX";

struct FreeDeleter {
    void operator()(char* memory) const { std::free(memory); }
};

// The same file as seen through a symbolic link; a name that does not exist yet is kept.
QByteArray ResolvedPath(const QByteArray& target)
{
    const std::unique_ptr<char, FreeDeleter> resolved(realpath(target.constData(), nullptr));
    return resolved ? QByteArray(resolved.get()) : target;
}

// Everything from the last point of the file name on, or nothing.
qsizetype ExtensionLength(const QByteArray& path)
{
    const qsizetype point = path.lastIndexOf('.');
    if (point < 0 || point < path.lastIndexOf('/'))
        return 0;
    return path.size() - point;
}

mode_t ModeFor(const QByteArray& path)
{
    struct stat existing {};
    if (stat(path.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void ReportFailure(const QByteArray& target, int error)
{
    ShowError(QStringLiteral("Could not save \"%1\": %2")
                  .arg(QFile::decodeName(target), QString::fromLocal8Bit(std::strerror(error))));
}

// A fresh name beside the final file, created empty so that nothing else can take it.
// Where no file can be created the name is still returned, uncreated: the writer meets
// the same obstacle and tells it in its own words.
QByteArray ReserveTemporary(const QByteArray& finalPath)
{
    const qsizetype extension = ExtensionLength(finalPath);
    QByteArray name = finalPath;
    name.insert(name.size() - extension, kRandomPart);
    const int file = mkstemps(name.data(), static_cast<int>(extension));
    if (file >= 0) {
        fchmod(file, ModeFor(finalPath));
        close(file);
    }
    return name;
}

// The written bytes on the disk before the old file goes, so a crash cannot leave the
// target empty.
int FlushToDisk(const QByteArray& path)
{
    const int file = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return errno;
    const int error = fsync(file) == 0 ? 0 : errno;
    close(file);
    return error;
}

int PutInPlace(const QByteArray& temporary, const QByteArray& finalPath)
{
    if (const int error = FlushToDisk(temporary))
        return error;
    return rename(temporary.constData(), finalPath.constData()) == 0 ? 0 : errno;
}

} // namespace

bool WriteThenRename(const QByteArray& target,
                     const std::function<bool(const QByteArray& temporaryPath)>& write)
{
    const QByteArray finalPath = ResolvedPath(target);
    // Writing in place would have been refused; replacing by rename must not get round it.
    if (access(finalPath.constData(), F_OK) == 0 && access(finalPath.constData(), W_OK) != 0) {
        ReportFailure(target, errno);
        return false;
    }
    const QByteArray temporary = ReserveTemporary(finalPath);
    if (!write(temporary)) {
        unlink(temporary.constData());
        return false;
    }
    if (const int error = PutInPlace(temporary, finalPath)) {
        unlink(temporary.constData());
        ReportFailure(target, error);
        return false;
    }
    return true;
}
