#include "ScratchFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMarkName[] = ".folivane-mark";
// A folder is left alone this long after its last change, whatever its process id says.
constexpr time_t kUnchangedSeconds = 10 * 60;
// A mark is a line; anything longer is not one.
constexpr qsizetype kMostMarkBytes = 128;

QByteArray MarkText(pid_t process)
{
    return "Folivane's own folder, made by process " + QByteArray::number(process) + ".\n";
}

struct DirCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }
    // Hands the descriptor over, for a DIR stream that closes it.
    int Release()
    {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor;
    }

private:
    int descriptor_;
};

bool ProcessEnded(pid_t process)
{
    return process > 0 && process != getpid() && kill(process, 0) != 0 && errno == ESRCH;
}

// The process the folder's name names, when it is of one of the kinds; 0 otherwise.
pid_t MakerOf(const QString& name, const QList<ScratchFolderKind>& kinds, const ScratchFolderKind*& kind)
{
    for (const ScratchFolderKind& each : kinds) {
        if (!name.startsWith(each.prefix))
            continue;
        const QString rest = name.mid(each.prefix.size());
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        if (dash <= 0 || dash == rest.size() - 1)
            return 0;
        bool number = false;
        const qlonglong process = rest.left(dash).toLongLong(&number);
        for (QChar c : rest.mid(dash + 1)) {
            if (c.unicode() > 127 || !c.isLetterOrNumber())
                return 0;
        }
        for (QChar c : rest.left(dash)) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
        }
        if (!number || process <= 0 || process > 0x7fffffff)
            return 0;
        kind = &each;
        return static_cast<pid_t>(process);
    }
    return 0;
}

bool MarkNames(int mark, pid_t process)
{
    QByteArray text(kMostMarkBytes + 1, '\0');
    const ssize_t read = pread(mark, text.data(), size_t(text.size()), 0);
    return read > 0 && text.left(read) == MarkText(process);
}

// Whether every entry but the mark is a file (or link) of the kind's, of this user, with no
// other name; and the newest change among them and the folder. The names of those files.
bool OnlyOwnFiles(int folder, const ScratchFolderKind& kind, time_t& newest, QList<QByteArray>& files)
{
    Descriptor listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.Get() < 0)
        return false;
    const DirPtr entries(fdopendir(listing.Get()));
    if (!entries)
        return false;
    listing.Release();
    errno = 0;
    while (const dirent* entry = readdir(entries.get())) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        newest = std::max(newest, status.st_mtime);
        if (name == kMarkName)
            continue;
        const bool ownKind = kind.links ? S_ISLNK(status.st_mode) : S_ISREG(status.st_mode);
        if (!ownKind || status.st_uid != geteuid() || status.st_nlink != 1
            || !kind.files.match(QFile::decodeName(name)).hasMatch())
            return false;
        files.append(name);
    }
    return errno == 0;
}

// Removes the folder named `name` in `parent` when it is an abandoned one of `kind`'s,
// made by `process`.
void RemoveIfAbandoned(int parent, const QByteArray& name, const ScratchFolderKind& kind, pid_t process)
{
    struct stat seen {};
    if (fstatat(parent, name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(seen.st_mode)
        || seen.st_uid != geteuid() || !ProcessEnded(process))
        return;
    const Descriptor folder(
        openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (folder.Get() < 0 || fstat(folder.Get(), &opened) != 0 || opened.st_dev != seen.st_dev
        || opened.st_ino != seen.st_ino)
        return;
    const Descriptor mark(openat(folder.Get(), kMarkName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat markStatus {};
    // Held from here on, so that no other start removes it meanwhile.
    if (mark.Get() < 0 || fstat(mark.Get(), &markStatus) != 0 || !S_ISREG(markStatus.st_mode)
        || markStatus.st_uid != geteuid() || !MarkNames(mark.Get(), process)
        || flock(mark.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    time_t newest = opened.st_mtime;
    QList<QByteArray> files;
    if (!OnlyOwnFiles(folder.Get(), kind, newest, files) || std::time(nullptr) - newest < kUnchangedSeconds)
        return;
    for (const QByteArray& file : files) {
        if (unlinkat(folder.Get(), file.constData(), 0) != 0)
            return;
    }
    if (unlinkat(folder.Get(), kMarkName, 0) == 0)
        (void)unlinkat(parent, name.constData(), AT_REMOVEDIR);
}

} // namespace

ScratchFolder::ScratchFolder(const QString& parent, const QString& prefix)
    : folder_(QDir(parent).filePath(prefix + QString::number(getpid()) + QStringLiteral("-XXXXXX")))
{
    if (!folder_.isValid())
        return;
    const int mark = open(QFile::encodeName(folder_.filePath(QString::fromLatin1(kMarkName))).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark < 0)
        return;
    const QByteArray text = MarkText(getpid());
    // Locked before it says whose it is: a start that reads the mark finds the lock held.
    if (flock(mark, LOCK_SH | LOCK_NB) != 0
        || write(mark, text.constData(), size_t(text.size())) != ssize_t(text.size())) {
        close(mark);
        return;
    }
    mark_ = mark;
}

ScratchFolder::~ScratchFolder()
{
    // The lock first; QTemporaryDir then removes the folder and all in it, unless kept.
    if (mark_ >= 0)
        close(mark_);
}

void ScratchFolder::KeepAfterwards()
{
    folder_.setAutoRemove(false);
}

QString ScratchFolder::MarkName()
{
    return QString::fromLatin1(kMarkName);
}

void RemoveAbandonedScratchFolders(const QString& parent, const QList<ScratchFolderKind>& kinds)
{
    Descriptor folder(open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return;
    Descriptor listing(dup(folder.Get()));
    if (listing.Get() < 0)
        return;
    const DirPtr entries(fdopendir(listing.Get()));
    if (!entries)
        return;
    listing.Release();
    while (const dirent* entry = readdir(entries.get())) {
        const ScratchFolderKind* kind = nullptr;
        const pid_t process = MakerOf(QFile::decodeName(entry->d_name), kinds, kind);
        if (process > 0 && kind)
            RemoveIfAbandoned(folder.Get(), QByteArray(entry->d_name), *kind, process);
    }
}
