// Replacing a file safely: whatever the writer does and whatever the disk does, what
// stood at the target is either replaced whole or left byte for byte as it was, the
// failure is told in the system's words naming the user's file, and nothing is left
// behind.
#include "ChildProcess.h"
#include "FileBytes.h"
#include "SafeFileWrite.h"
#include "SmallFilesystem.h"
#include "TemporaryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <set>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// The program must never change the process-wide umask (other threads create files
// meanwhile), and must sync the folder after a rename; the test sees both calls here.
// It also makes the disk fail while a file is written to it behind the writing.
namespace {

// Counts umask calls made anywhere in this process. The permissions test calls umask itself, so it
// compares readings taken inside its own two calls instead of expecting zero.
std::atomic<int> umaskCalls{0};
// The errno that a waiting sync_file_range reports, or 0 to let such calls through. A test sets it
// just around one save.
std::atomic<int> writeBehindError{0};
// As a file system that cannot make a file of no name answers.
std::atomic<bool> unnamedFilesRefused{false};
std::mutex syncedMutex;
// Folders are kept by device and inode because fsync is handed a descriptor and knows no path.
// FolderSynced turns a path into the same pair to look it up.
std::set<std::pair<dev_t, ino_t>> syncedFolders;

// Follows symbolic links, so a link and its file give the same pair. The struct starts zeroed so
// that a path that cannot be examined still gives a defined value.
std::pair<dev_t, ino_t> Identity(const QString& path)
{
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return {status.st_dev, status.st_ino};
}

bool FolderSynced(const QString& folder)
{
    std::lock_guard lock(syncedMutex);
    return syncedFolders.count(Identity(folder)) > 0;
}

} // namespace

// A function defined in the program is found before the C library's one of the same name, so calls
// from the code under test arrive here. RTLD_NEXT then finds the next definition, the library's,
// which does the work. Looking it up without RTLD_NEXT could return this very function and
// recurse.
extern "C" mode_t umask(mode_t mask) noexcept
{
    ++umaskCalls;
    static const auto real = reinterpret_cast<mode_t (*)(mode_t)>(dlsym(RTLD_NEXT, "umask"));
    return real(mask);
}

// Notes a folder when its sync is asked for, before the real call and whatever that returns.
// Descriptors of ordinary files pass straight through, so syncing the new file's bytes does not
// count as syncing its folder.
extern "C" int fsync(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        std::lock_guard lock(syncedMutex);
        syncedFolders.insert({status.st_dev, status.st_ino});
    }
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(descriptor);
}

extern "C" int sync_file_range(int descriptor, off64_t offset, off64_t count, unsigned int flags)
{
    if ((flags & SYNC_FILE_RANGE_WAIT_AFTER) != 0 && writeBehindError != 0) {
        errno = writeBehindError;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int, off64_t, off64_t, unsigned int)>(
        dlsym(RTLD_NEXT, "sync_file_range"));
    return real(descriptor, offset, count, flags);
}

namespace {

// Where set, a rename tells on this descriptor that it was reached, and never returns:
// the writer stays between its file's being whole and its taking the target's place.
std::atomic<int> stopInRename{-1};

} // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (stopInRename >= 0) {
        [[maybe_unused]] const ssize_t sent = write(stopInRename, "r", 1);
        for (;;)
            pause();
    }
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

namespace {

using Open = int (*)(const char* path, int flags, ...);

// O_TMPFILE is made of several bits and shares one with O_DIRECTORY, so the whole mask has to
// match. Testing for a nonzero overlap would also refuse the plain opening of a folder, which is
// needed to sync it.
int OpenThrough(Open real, const char* path, int flags, mode_t mode)
{
    if (unnamedFilesRefused && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(path, flags, mode);
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
               ? static_cast<mode_t>(va_arg(arguments, int))
               : 0;
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return OpenThrough(real, path, flags, mode);
}

// Code built for 64-bit file offsets reaches the system by this name instead of open. Both have to
// be covered, or the refusal of unnamed files would depend on how the caller was built.
extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open64"));
    return OpenThrough(real, path, flags, mode);
}

namespace {

// Hidden entries are listed too, because a leftover's name begins with a dot and would otherwise
// go unnoticed. Dot and dot-dot are left out, so an empty folder gives an empty list.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A writer that puts the bytes into its stream without looking at a single result, as
// a library might, then says whether it succeeded.
StreamWriter Writer(const QByteArray& bytes, bool succeeds = true, const QString& reason = {})
{
    return [=](std::FILE* stream, QString& failure) {
        for (qsizetype at = 0; at < bytes.size(); at += 1000)
            std::fwrite(bytes.constData() + at, 1,
                        static_cast<size_t>(std::min<qsizetype>(1000, bytes.size() - at)), stream);
        failure = reason;
        return succeeds;
    };
}

QString SystemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// "1" when written, else "0" and the failure.
QByteArray Outcome(bool written, const QString& failure)
{
    // Packs result and message into one array, the form in which RunInChild hands back what a
    // child found. A refusal with the text "x" becomes "0x", so one comparison checks both the
    // failure and its words.
    return written ? QByteArray("1") : "0" + failure.toLocal8Bit();
}

// The name of the program's mark on its temporary files.
constexpr char kMarkAttribute[] = "user.folivane.writer";

bool SetHoursBack(const QString& path, int hours)
{
    const timeval times[2] = {{time(nullptr) - hours * 3600, 0}, {time(nullptr) - hours * 3600, 0}};
    return utimes(QFile::encodeName(path).constData(), times) == 0;
}

// A temporary file made beside a target as the program makes one, by a writer in
// another process (its id in `writer`), killed there; or (`running`) still running,
// done with the file (closed, so not locked), as one about to remove it. Its name.
QString MadeByAnotherWriter(const QString& folder, pid_t& writer, bool running)
{
    int told[2];
    if (pipe(told) != 0)
        return {};
    writer = fork();
    if (writer == 0) {
        close(told[0]);
        int descriptor = -1;
        QByteArray path;
        if (CreateTemporaryFile(QFile::encodeName(folder), descriptor, path) != 0)
            _exit(1);
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        [[maybe_unused]] const ssize_t sent = write(told[1], name.constData(), size_t(name.size()));
        close(told[1]);
        if (!running)
            raise(SIGKILL);
        close(descriptor);
        for (;;)
            pause();
    }
    close(told[1]);
    char name[256] = {};
    const ssize_t length = read(told[0], name, sizeof name - 1);
    close(told[0]);
    if (!running)
        waitpid(writer, nullptr, 0);
    return length > 0 ? QString::fromLatin1(name, int(length)) : QString();
}

// 27 bytes repeated 640 times make 17,280. That fits on the 64 KiB disk and under the 64 KiB size
// limit used below, so the old file can be set up there while 256 KiB of new content cannot fit.
const QByteArray kOld = QByteArray("%PDF-1.4 what the user had\n").repeated(640); // 17 KB

} // namespace

class TestSafeFileWrite : public QObject {
    Q_OBJECT
private slots:
    void init();
    void successPutsTheNewFileInPlace_data();
    void successPutsTheNewFileInPlace();
    void failedWriteLeavesTheTargetAsItWas_data();
    void failedWriteLeavesTheTargetAsItWas();
    void aShortWriteFailsTheSaveAndLosesNothing_data();
    void aShortWriteFailsTheSaveAndLosesNothing();
    void severalFilesTakeTheirPlacesOnlyWhenAllAreWhole();
    void aLargeFileGoesToTheDiskWhole_data();
    void aLargeFileGoesToTheDiskWhole();
    void permissionsAreThoseTheFileWouldHaveHad_data();
    void permissionsAreThoseTheFileWouldHaveHad();
    void ownerAndGroupAreKept();
    void aLinkStaysALinkAndItsFileIsWritten_data();
    void aLinkStaysALinkAndItsFileIsWritten();
    void aTargetThatCannotBeReplacedIsReported();
    void whatAUserMayNotWriteIsRespected_data();
    void whatAUserMayNotWriteIsRespected();
    void aNameOfTheLongestLengthSaves_data();
    void aNameOfTheLongestLengthSaves();
    void aWriterKilledMidWriteLeavesNothingAfterTheNextSave_data();
    void aWriterKilledMidWriteLeavesNothingAfterTheNextSave();
    void aWholeFileStaysLockedUntilItIsInPlace_data();
    void aWholeFileStaysLockedUntilItIsInPlace();
    void onlyTheProgramsOwnLeftoversAreRemoved();

private:
    QString Path(const QString& name) const { return folder_->filePath(name); }

    // Assigning a new folder destroys the previous one, which removes it from the disk with its
    // contents.
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestSafeFileWrite::init()
{
    // A failed check returns from the test at once and may skip the line that puts this back, so
    // it is cleared here before the next test.
    unnamedFilesRefused = false;
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void TestSafeFileWrite::successPutsTheNewFileInPlace_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a new file appears") << false;
    QTest::newRow("an existing file is replaced") << true;
}

void TestSafeFileWrite::successPutsTheNewFileInPlace()
{
    QFETCH(bool, targetExists);
    const QString target = Path("doc.pdf");
    if (targetExists)
        QVERIFY(WriteBytes(target, kOld));
    QString failure;
    QVERIFY(WriteFileSafely(Encoded(target), Writer("new"), failure));
    QCOMPARE(failure, QString());
    QCOMPARE(ReadBytes(target), QByteArray("new"));
    QCOMPARE(Entries(folder_->path()), QStringList{"doc.pdf"});
    // The rename itself is on the disk, not only the file's bytes.
    QVERIFY(FolderSynced(folder_->path()));
}

void TestSafeFileWrite::failedWriteLeavesTheTargetAsItWas_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("no file appears where there was none") << false;
    QTest::newRow("an existing file keeps every byte") << true;
}

void TestSafeFileWrite::failedWriteLeavesTheTargetAsItWas()
{
    QFETCH(bool, targetExists);
    const QString target = Path("doc.pdf");
    if (targetExists)
        QVERIFY(WriteBytes(target, kOld));
    // The writer got half-way and then failed, in its own words.
    QString failure;
    QVERIFY(!WriteFileSafely(Encoded(target), Writer("half", false, "the pages ran out"), failure));
    // The message is spelled out in full here, while other tests build theirs with
    // SaveFailureText. This is the place that pins the wording itself, including that the target's
    // path is what the user reads.
    QCOMPARE(failure, QStringLiteral("Could not save \"%1\": the pages ran out").arg(target));
    if (targetExists) {
        QCOMPARE(ReadBytes(target), kOld);
        QCOMPARE(Entries(folder_->path()), QStringList{"doc.pdf"});
    } else {
        QCOMPARE(Entries(folder_->path()), QStringList{});
    }
}

void TestSafeFileWrite::aShortWriteFailsTheSaveAndLosesNothing_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("writerNoticed");
    QTest::addColumn<int>("error");
    QTest::newRow("a full disk under the name of an existing file") << "disk" << true << false << ENOSPC;
    QTest::newRow("a full disk under a new name") << "disk" << false << false << ENOSPC;
    // The system's words are clearer than a writer's own about a failed write.
    QTest::newRow("a full disk the writer noticed and told vaguely") << "disk" << true << true << ENOSPC;
    QTest::newRow("a file size limit cuts the write short") << "file size" << true << false << EFBIG;
}

void TestSafeFileWrite::aShortWriteFailsTheSaveAndLosesNothing()
{
    QFETCH(QString, limit);
    QFETCH(bool, targetExists);
    QFETCH(bool, writerNoticed);
    QFETCH(int, error);
    const QString small = Path("small");
    QVERIFY(QDir().mkpath(small));
    std::unique_ptr<SmallFilesystem> disk;
    if (limit == "disk") {
        disk = std::make_unique<SmallFilesystem>(small, 64 * 1024);
        if (!disk->IsMounted())
            QSKIP("no file system can be mounted here to fill");
    }
    const QString target = small + "/doc.pdf";
    if (targetExists)
        QVERIFY(WriteBytes(target, kOld));
    const QByteArray tooMuch(256 * 1024, 'n');
    const StreamWriter write = Writer(tooMuch, !writerNoticed, "something went wrong");

    QByteArray outcome;
    if (limit == "disk") {
        QString failure;
        outcome = Outcome(WriteFileSafely(Encoded(target), write, failure), failure);
    } else {
        bool ended = false;
        outcome = RunInChild(
            [&] {
                // Past the limit a write fails with EFBIG instead of ending the process.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limited{64 * 1024, 64 * 1024};
                setrlimit(RLIMIT_FSIZE, &limited);
                QString failure;
                return Outcome(WriteFileSafely(Encoded(target), write, failure), failure);
            },
            &ended);
        QVERIFY(ended);
    }
    QCOMPARE(QString::fromLocal8Bit(outcome), "0" + SaveFailureText(Encoded(target), SystemWords(error)));
    if (targetExists) {
        QCOMPARE(ReadBytes(target), kOld);
        QCOMPARE(Entries(small), QStringList{"doc.pdf"});
    } else {
        QCOMPARE(Entries(small), QStringList{});
    }
}

void TestSafeFileWrite::severalFilesTakeTheirPlacesOnlyWhenAllAreWhole()
{
    const QStringList targets{Path("out-0.png"), Path("out-1.png"), Path("out-2.png")};
    for (const QString& target : targets)
        QVERIFY(WriteBytes(target, "old " + target.toLocal8Bit()));
    const QList<QByteArray> encoded{Encoded(targets[0]), Encoded(targets[1]), Encoded(targets[2])};
    // Makes a writer that fails at one index and succeeds at the others. With 2, files 0 and 1
    // report success and file 2 does not; with -1 no index matches, so the three succeed. The
    // failure text is filled in even on success, so the caller must go by the result.
    const auto failingAt = [](int failing) {
        return [failing](int index, std::FILE* stream, QString& failure) {
            std::fputs("new", stream);
            failure = QStringLiteral("picture %1 failed").arg(index);
            return index != failing;
        };
    };
    QString failure;
    QVERIFY(!WriteFilesSafely(encoded, failingAt(2), failure));
    QCOMPARE(failure, SaveFailureText(encoded[2], "picture 2 failed"));
    // Files 0 and 1 were written successfully before the third failed, and still must not have
    // taken their places.
    for (const QString& target : targets)
        QCOMPARE(ReadBytes(target), "old " + target.toLocal8Bit());
    QCOMPARE(Entries(folder_->path()), QStringList({"out-0.png", "out-1.png", "out-2.png"}));

    QVERIFY(WriteFilesSafely(encoded, failingAt(-1), failure));
    for (const QString& target : targets)
        QCOMPARE(ReadBytes(target), QByteArray("new"));
    QCOMPARE(Entries(folder_->path()), QStringList({"out-0.png", "out-1.png", "out-2.png"}));
}

void TestSafeFileWrite::aLargeFileGoesToTheDiskWhole_data()
{
    QTest::addColumn<bool>("startRewritten");
    QTest::addColumn<int>("diskError");
    QTest::newRow("written from start to end") << false << 0;
    // Some formats go back to their start at the end to fill in what they know now.
    QTest::newRow("its start written again at the end") << true << 0;
    // Told once while the file is being written, then never again by the sync.
    QTest::newRow("the disk fails while it is written") << false << EIO;
}

void TestSafeFileWrite::aLargeFileGoesToTheDiskWhole()
{
    QFETCH(bool, startRewritten);
    QFETCH(int, diskError);
    const QString target = Path("album.pdf");
    QVERIFY(WriteBytes(target, kOld));
    // Many times what goes to the disk at a time, each megabyte different.
    QByteArray expected;
    for (int megabyte = 0; megabyte < 48; ++megabyte)
        expected += QByteArray(1 << 20, static_cast<char>('a' + megabyte % 26));
    const StreamWriter write = [&](std::FILE* stream, QString&) {
        std::fwrite(expected.constData(), 1, static_cast<size_t>(expected.size()), stream);
        if (startRewritten) {
            std::fseek(stream, 0, SEEK_SET);
            std::fputs("%PDF", stream);
            std::fseek(stream, 0, SEEK_END);
        }
        return true;
    };
    if (startRewritten)
        expected.replace(0, 4, "%PDF");

    // Set only for the one save and cleared before the checks, since a failing check returns early
    // and would leave the error in force for later tests.
    writeBehindError = diskError;
    QString failure;
    const bool written = WriteFileSafely(Encoded(target), write, failure);
    writeBehindError = 0;
    if (diskError == 0) {
        QVERIFY2(written, qPrintable(failure));
        QVERIFY(ReadBytes(target) == expected);
    } else {
        QVERIFY(!written);
        QCOMPARE(failure, SaveFailureText(Encoded(target), SystemWords(diskError)));
        QCOMPARE(ReadBytes(target), kOld);
    }
    QCOMPARE(Entries(folder_->path()), QStringList{"album.pdf"});
}

void TestSafeFileWrite::permissionsAreThoseTheFileWouldHaveHad_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("made with no name") << true;
    QTest::newRow("made with a name, the file system having no files of no name") << false;
}

void TestSafeFileWrite::permissionsAreThoseTheFileWouldHaveHad()
{
    QFETCH(bool, unnamed);
    unnamedFilesRefused = !unnamed;
    const mode_t previous = umask(027);
    const int callsBefore = umaskCalls;
    QString failure;
    // While it is written, no other user may open the new file: it is widened once whole.
    QList<mode_t> modesWhileWritten;
    const QString folder = folder_->path();
    const auto watched = [&modesWhileWritten, folder](std::FILE* out, QString&) {
        // The file being written, found among this process's open files by its folder.
        for (const QFileInfo& open :
             QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
            struct stat status {};
            if (open.symLinkTarget().startsWith(folder + '/')
                && stat(QFile::encodeName(open.filePath()).constData(), &status) == 0
                && S_ISREG(status.st_mode))
                modesWhileWritten.append(status.st_mode & 07777);
        }
        return std::fputs("new", out) >= 0;
    };
    const QString fresh = Path("fresh.pdf");
    const bool freshWritten = WriteFileSafely(Encoded(fresh), watched, failure);
    const QString kept = Path("kept.pdf");
    QVERIFY(WriteBytes(kept, "old"));
    QVERIFY(chmod(QFile::encodeName(kept).constData(), 0604) == 0);
    const bool keptWritten = WriteFileSafely(Encoded(kept), watched, failure);
    const int callsDuring = umaskCalls - callsBefore;
    umask(previous);
    unnamedFilesRefused = false;

    QVERIFY(freshWritten && keptWritten);
    QCOMPARE(modesWhileWritten, (QList<mode_t>{0600, 0600}));
    // The program never sets the umask, not even for a moment.
    QCOMPARE(callsDuring, 0);
    struct stat status {};
    QCOMPARE(stat(QFile::encodeName(fresh).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(stat(QFile::encodeName(kept).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0604));
}

void TestSafeFileWrite::ownerAndGroupAreKept()
{
    if (geteuid() != 0)
        QSKIP("only the superuser may give a file to another user");
    const QString target = Path("theirs.pdf");
    QVERIFY(WriteBytes(target, kOld));
    // The test runs as root here, so a replacement would belong to root unless the save passes the
    // old owner and group on to it.
    QVERIFY(chown(QFile::encodeName(target).constData(), NobodyUid(), NobodyGid()) == 0);
    QVERIFY(chmod(QFile::encodeName(target).constData(), 0640) == 0);
    QString failure;
    QVERIFY(WriteFileSafely(Encoded(target), Writer("new"), failure));
    struct stat status {};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(unsigned(status.st_uid), NobodyUid());
    QCOMPARE(unsigned(status.st_gid), NobodyGid());
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(ReadBytes(target), QByteArray("new"));
}

void TestSafeFileWrite::aLinkStaysALinkAndItsFileIsWritten_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("relative");
    QTest::newRow("a link to an existing file") << true << false;
    QTest::newRow("a relative link to an existing file") << true << true;
    QTest::newRow("a link whose file does not exist yet gets it") << false << true;
}

void TestSafeFileWrite::aLinkStaysALinkAndItsFileIsWritten()
{
    QFETCH(bool, fileExists);
    QFETCH(bool, relative);
    QVERIFY(QDir(folder_->path()).mkpath("real"));
    QVERIFY(QDir(folder_->path()).mkpath("links"));
    const QString real = Path("real/doc.pdf");
    const QString link = Path("links/doc.pdf");
    if (fileExists)
        QVERIFY(WriteBytes(real, "old"));
    // A relative link is resolved from the folder that holds it, here links/../real/doc.pdf.
    // Resolved from the working directory it would point somewhere else.
    const QByteArray pointed = relative ? QByteArray("../real/doc.pdf") : Encoded(real);
    QVERIFY(symlink(pointed.constData(), Encoded(link).constData()) == 0);

    QString failure;
    QVERIFY2(WriteFileSafely(Encoded(link), Writer("new"), failure), qPrintable(failure));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(real), QByteArray("new"));
    // Both folders are looked at, since a temporary file could have been left beside the link as
    // well as beside the real file.
    QCOMPARE(Entries(Path("real")), QStringList{"doc.pdf"});
    QCOMPARE(Entries(Path("links")), QStringList{"doc.pdf"});
}

void TestSafeFileWrite::aTargetThatCannotBeReplacedIsReported()
{
    // A folder of that name, with something in it, cannot give way to a file.
    const QString target = Path("doc.pdf");
    QVERIFY(QDir(folder_->path()).mkpath("doc.pdf"));
    QVERIFY(WriteBytes(Path("doc.pdf/inside.txt"), "kept"));

    QString failure;
    QVERIFY(!WriteFileSafely(Encoded(target), Writer("new"), failure));
    QCOMPARE(failure, SaveFailureText(Encoded(target), SystemWords(EISDIR)));
    QCOMPARE(ReadBytes(Path("doc.pdf/inside.txt")), QByteArray("kept"));
    QCOMPARE(Entries(folder_->path()), QStringList{"doc.pdf"});
}

void TestSafeFileWrite::whatAUserMayNotWriteIsRespected_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode"); // 0: no file
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason"); // "%1" stands for the folder
    const QString folderNotWritable = QStringLiteral(
        "the folder \"%1\" cannot be written. Choose another folder.");
    QTest::newRow("a read-only file is not replaced") << 0777 << 0444 << false << SystemWords(EACCES);
    // Only a write in place could change it, and one cut short (a full disk, a kill,
    // a power cut) would cost the file.
    QTest::newRow("a writable file in a folder the user may not write is left as it was")
        << 0555 << 0666 << false << folderNotWritable;
    QTest::newRow("on a full disk too, nothing of the file is touched")
        << 0555 << 0666 << true << folderNotWritable;
    // Another user's file in a shared folder may be written, though not replaced.
    QTest::newRow("another user's writable file in a shared folder is left as it was")
        << 01777 << 0666 << false
        << QStringLiteral(
               "the file belongs to another user, and the folder \"%1\" lets only its owner replace "
               "it. Choose another folder.");
    QTest::newRow("no new file appears in a folder the user may not write")
        << 0555 << 0 << false << folderNotWritable;
}

void TestSafeFileWrite::whatAUserMayNotWriteIsRespected()
{
    // Run as an ordinary user: the superuser may write anything, and CI runs as root.
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    if ((folderMode & S_ISVTX) != 0 && geteuid() != 0)
        QSKIP("only the superuser can make a file that is another user's");
    QVERIFY(QFile::setPermissions(folder_->path(), QFile::Permissions(0x7755)));
    const QString folder = Path("shared");
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<SmallFilesystem> disk;
    if (fullDisk) {
        disk = std::make_unique<SmallFilesystem>(folder, 64 * 1024);
        if (!disk->IsMounted())
            QSKIP("no file system can be mounted here to fill");
    }
    const QString target = folder + "/mine.pdf";
    if (fileMode != 0) {
        QVERIFY(WriteBytes(target, kOld));
        QVERIFY(chmod(Encoded(target).constData(), static_cast<mode_t>(fileMode)) == 0);
    }
    const std::pair<dev_t, ino_t> identity = Identity(target);
    QVERIFY(chmod(Encoded(folder).constData(), static_cast<mode_t>(folderMode)) == 0);
    const QByteArray newContent(fullDisk ? 256 * 1024 : 100, 'n');

    bool ended = false;
    const QByteArray outcome = RunInChild(
        [&] {
            if (!DropPrivileges())
                return QByteArray("could not drop privileges");
            QString failure;
            return Outcome(WriteFileSafely(Encoded(target), Writer(newContent), failure), failure);
        },
        &ended);
    chmod(Encoded(folder).constData(), 0755);
    QVERIFY(ended);

    QCOMPARE(QString::fromLocal8Bit(outcome),
             "0" + SaveFailureText(Encoded(target), reason.contains("%1") ? reason.arg(folder) : reason));
    if (fileMode != 0) {
        QCOMPARE(ReadBytes(target), kOld);
        QVERIFY(Identity(target) == identity);
    }
    QCOMPARE(Entries(folder), fileMode == 0 ? QStringList() : QStringList{"mine.pdf"});
}

void TestSafeFileWrite::aNameOfTheLongestLengthSaves_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("a new file") << false << true;
    QTest::newRow("an existing file replaced") << true << true;
    QTest::newRow("replaced where the file system has no files of no name") << true << false;
}

void TestSafeFileWrite::aNameOfTheLongestLengthSaves()
{
    QFETCH(bool, targetExists);
    QFETCH(bool, unnamed);
    // 250 bytes: a folder takes names of up to 255.
    const QString name = QString(246, QLatin1Char('a')) + ".pdf";
    // At 250 bytes the name leaves 5 to spare. A temporary name made by adding a longer suffix to
    // it would be refused by the file system.
    const QString target = Path(name);
    if (targetExists)
        QVERIFY(WriteBytes(target, kOld));
    unnamedFilesRefused = !unnamed;
    QString failure;
    const bool written = WriteFileSafely(Encoded(target), Writer("new"), failure);
    unnamedFilesRefused = false;
    QVERIFY2(written, qPrintable(failure));
    QCOMPARE(ReadBytes(target), QByteArray("new"));
    QCOMPARE(Entries(folder_->path()), QStringList{name});
}

void TestSafeFileWrite::aWriterKilledMidWriteLeavesNothingAfterTheNextSave_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("its file had no name yet") << true;
    QTest::newRow("its file had a name, the file system having none of no name") << false;
}

void TestSafeFileWrite::aWriterKilledMidWriteLeavesNothingAfterTheNextSave()
{
    QFETCH(bool, unnamed);
    const QString target = Path("doc.pdf");
    QVERIFY(WriteBytes(target, kOld));
    int told[2];
    QVERIFY(pipe(told) == 0);
    unnamedFilesRefused = !unnamed;
    const pid_t writer = fork();
    if (writer == 0) {
        // Half of a document written, then the process is killed while it writes.
        close(told[0]);
        QString failure;
        WriteFileSafely(
            Encoded(target),
            [&](std::FILE* stream, QString&) {
                const QByteArray half(4 << 20, 'h');
                std::fwrite(half.constData(), 1, static_cast<size_t>(half.size()), stream);
                std::fflush(stream);
                [[maybe_unused]] const ssize_t sent = write(told[1], "w", 1);
                for (;;)
                    pause();
                return true;
            },
            failure);
        _exit(1);
    }
    unnamedFilesRefused = false;
    close(told[1]);
    char writing = 0;
    const bool wrote = read(told[0], &writing, 1) == 1;
    close(told[0]);
    kill(writer, SIGKILL);
    int status = 0;
    QCOMPARE(waitpid(writer, &status, 0), writer);
    QVERIFY(wrote);
    QCOMPARE(ReadBytes(target), kOld);
    // Of a file with a name, the name stays until the next save.
    QCOMPARE(Entries(folder_->path()).size(), unnamed ? 1 : 2);

    QString failure;
    QVERIFY2(WriteFileSafely(Encoded(Path("other.pdf")), Writer("new"), failure), qPrintable(failure));
    QCOMPARE(Entries(folder_->path()), QStringList({"doc.pdf", "other.pdf"}));
    QCOMPARE(ReadBytes(target), kOld);
}

void TestSafeFileWrite::aWholeFileStaysLockedUntilItIsInPlace_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("its file given a name once whole") << true;
    QTest::newRow("its file named from the start, the file system having none of no name") << false;
}

void TestSafeFileWrite::aWholeFileStaysLockedUntilItIsInPlace()
{
    // Between the file's being whole and its rename over the target, a clean-up in
    // another process must not take it for a leftover: it is still locked then.
    QFETCH(bool, unnamed);
    const QString target = Path("doc.pdf");
    QVERIFY(WriteBytes(target, kOld));
    int told[2];
    QVERIFY(pipe(told) == 0);
    const pid_t writer = fork();
    if (writer == 0) {
        close(told[0]);
        unnamedFilesRefused = !unnamed;
        stopInRename = told[1];
        QString failure;
        WriteFileSafely(Encoded(target), Writer("new"), failure);
        _exit(1);
    }
    close(told[1]);
    char renaming = 0;
    const bool reached = read(told[0], &renaming, 1) == 1;
    close(told[0]);
    const auto ends = qScopeGuard([writer] {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    });
    QVERIFY(reached);
    const QStringList whole = Entries(folder_->path()).filter(QRegularExpression("^\\.folivane-"));
    QCOMPARE(whole.size(), 1);
    QCOMPARE(ReadBytes(Path(whole[0])), QByteArray("new"));
    const int probe = ::open(Encoded(Path(whole[0])).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(probe >= 0);
    const bool free = flock(probe, LOCK_EX | LOCK_NB) == 0;
    close(probe);
    QVERIFY(!free);
    // Nor does the next save in the folder remove it.
    QString failure;
    QVERIFY2(WriteFileSafely(Encoded(Path("other.pdf")), Writer("other"), failure), qPrintable(failure));
    QVERIFY(Entries(folder_->path()).contains(whole[0]));

    // Killed there, it is a leftover for the next save, and the target is as it was.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    QCOMPARE(ReadBytes(target), kOld);
    QVERIFY2(WriteFileSafely(Encoded(Path("other.pdf")), Writer("again"), failure), qPrintable(failure));
    QCOMPARE(Entries(folder_->path()), QStringList({"doc.pdf", "other.pdf"}));
}

void TestSafeFileWrite::onlyTheProgramsOwnLeftoversAreRemoved()
{
    // A process that has ended, for the names of files it left.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    QCOMPARE(waitpid(ended, nullptr, 0), ended);
    const auto ours = [](pid_t process, const char* letters = "Ab3dE9") {
        return QStringLiteral(".folivane-%1-%2")
            .arg(process, 7, 10, QLatin1Char('0'))
            .arg(QLatin1String(letters));
    };
    const auto make = [this](const QString& name, int hoursOld = 0) {
        QVERIFY(WriteBytes(Path(name), "part"));
        if (hoursOld > 0)
            QVERIFY(SetHoursBack(Path(name), hoursOld));
    };
    QStringList kept{"doc.pdf"};
    // Made as the program makes them, by writers killed at work.
    pid_t writer = 0;
    const QString leftover = MadeByAnotherWriter(folder_->path(), writer, false);
    QVERIFY(!leftover.isEmpty());
    const QString locked = MadeByAnotherWriter(folder_->path(), writer, false); // another process holds it
    QVERIFY(!locked.isEmpty());
    QVERIFY(SetHoursBack(Path(locked), 2));
    kept << locked;
    const QString unmarked = MadeByAnotherWriter(folder_->path(), writer, false); // its mark taken off
    QVERIFY(!unmarked.isEmpty());
    if (removexattr(Encoded(Path(unmarked)).constData(), kMarkAttribute) == 0)
        kept << unmarked;
    else
        QCOMPARE(errno, ENOTSUP); // a file system of no marks: the name stands for one
    // Of a writer still running, done with its file, whose last change was two hours ago.
    pid_t running = 0;
    const QString aged = MadeByAnotherWriter(folder_->path(), running, true);
    const auto ends = qScopeGuard([running] {
        kill(running, SIGKILL);
        waitpid(running, nullptr, 0);
    });
    QVERIFY(!aged.isEmpty());
    QVERIFY(SetHoursBack(Path(aged), 2));
    kept << aged;
    const QString mine = ours(getpid()); // of this very process, however old
    make(mine, 2);
    kept << mine;
    // The user's own files, whatever they look like.
    for (const QString& name : {ours(ended), ours(ended, "Ab3dE"), ours(ended) + ".pdf", ours(ended).mid(1),
                                QStringLiteral(".folivane-12345-Ab3dE9"), ours(ended, "Ab3-E9")}) {
        make(name, 2);
        kept << name;
    }
    const QString linked = ours(ended, "Linked");
    make(linked, 2);
    QVERIFY(link(Encoded(Path(linked)).constData(), Encoded(Path("user's copy")).constData()) == 0);
    kept << linked << "user's copy";
    const QString symbolic = ours(ended, "Symbol");
    QVERIFY(symlink("doc.pdf", Encoded(Path(symbolic)).constData()) == 0);
    kept << symbolic;
    const QString folder = ours(ended, "Folder");
    QVERIFY(QDir(folder_->path()).mkdir(folder));
    kept << folder;
    if (geteuid() == 0) {
        const QString theirs = ours(ended, "Theirs");
        make(theirs, 2);
        QVERIFY(chown(Encoded(Path(theirs)).constData(), NobodyUid(), NobodyGid()) == 0);
        kept << theirs;
    }
    const int holder = ::open(Encoded(Path(locked)).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(holder >= 0);
    bool lockedElsewhere = false;
    // Held by a child, so that it is another process's lock.
    const pid_t locker = fork();
    if (locker == 0) {
        flock(holder, LOCK_EX);
        for (;;)
            pause();
    }
    close(holder);
    for (int wait = 0; wait < 1000 && !lockedElsewhere; ++wait) {
        const int probe = ::open(Encoded(Path(locked)).constData(), O_RDONLY | O_CLOEXEC);
        lockedElsewhere = flock(probe, LOCK_EX | LOCK_NB) != 0;
        close(probe);
        if (!lockedElsewhere)
            usleep(1000);
    }

    QString failure;
    const bool written = WriteFileSafely(Encoded(Path("doc.pdf")), Writer("new"), failure);
    kill(locker, SIGKILL);
    waitpid(locker, nullptr, 0);
    QVERIFY(lockedElsewhere);
    QVERIFY2(written, qPrintable(failure));
    QStringList entries = Entries(folder_->path());
    entries.sort();
    kept.sort();
    QCOMPARE(entries, kept);
}

int main(int argc, char** argv)
{
    // Before any thread starts: every thread shares the private mounts.
    EnterPrivateMounts();
    QCoreApplication application(argc, argv);
    TestSafeFileWrite test;
    // The number of failed tests becomes the exit code, so 0 means that none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_safefilewrite.moc"
