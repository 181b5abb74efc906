// The PDF page drawer (folivane-pdfpage) as a document meets it: it draws the document
// the program hands it as a descriptor, and refuses what a document could make the
// renderer try beyond that: reading the user's or the system's files (the document's own
// among them, by its name), writing a file, running a program, opening a connection.
#include "PdfPageProtocol.h"
#include "PdfThumbnail.h"
#include "SamplePdfs.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <linux/landlock.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// The drawer started as the program starts it, asked over its socket.
class DrawerProcess {
public:
    DrawerProcess()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        char* arguments[] = {const_cast<char*>("folivane-pdfpage"), const_cast<char*>("1024"), nullptr};
        if (::posix_spawn(&pid_, FOLIVANE_PDFPAGE, &actions, nullptr, arguments, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        socket_ = ends[0];
    }
    ~DrawerProcess()
    {
        ::close(socket_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    DrawerProcess(const DrawerProcess&) = delete;
    DrawerProcess& operator=(const DrawerProcess&) = delete;

    bool IsRunning() const { return pid_ > 0; }

    // The answer to trying `probe` with `path`; false when none came.
    bool Probe(pdfpage::Probe probe, const QByteArray& path, pdfpage::Answer& answer)
    {
        pdfpage::Request request;
        request.ask = pdfpage::Ask::Probe;
        request.document = static_cast<std::int32_t>(probe);
        request.pathBytes = static_cast<std::int32_t>(path.size());
        return Put(&request, sizeof request) && Put(path.constData(), path.size())
               && Take(&answer, sizeof answer);
    }

private:
    bool Put(const void* data, size_t bytes)
    {
        return ::send(socket_, data, bytes, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes);
    }
    bool Take(void* data, size_t bytes)
    {
        auto* at = static_cast<char*>(data);
        while (bytes > 0) {
            const ssize_t got = ::recv(socket_, at, bytes, 0);
            if (got <= 0)
                return false;
            at += got;
            bytes -= static_cast<size_t>(got);
        }
        return true;
    }

    pid_t pid_ = -1;
    int socket_ = -1;
};

// A file of the system's fonts, which the drawer must read to draw text.
QByteArray AFontFile()
{
    QDirIterator fonts(QStringLiteral("/usr/share/fonts"), {"*.ttf", "*.otf", "*.pfb", "*.t1"}, QDir::Files,
                       QDirIterator::Subdirectories);
    return fonts.hasNext() ? QFile::encodeName(fonts.next()) : QByteArray();
}

bool KernelHasLandlock()
{
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
}

bool KernelHasSeccomp()
{
    QFile status(QStringLiteral("/proc/self/status"));
    return status.open(QIODevice::ReadOnly) && status.readAll().contains("\nSeccomp:");
}

} // namespace

class TestDrawerConfinement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void onlyWhatDrawingNeedsIsAllowed_data();
    void onlyWhatDrawingNeedsIsAllowed();

private:
    QTemporaryDir dir_;
    QByteArray document_;
};

void TestDrawerConfinement::initTestCase()
{
    QVERIFY(dir_.isValid());
    document_ = QFile::encodeName(dir_.filePath("letter.pdf"));
    QVERIFY(WriteSamplePdf(QFile::decodeName(document_), {{{300, 200}, 0, "Dear reader"}}));
    QVERIFY(!AFontFile().isEmpty());
}

void TestDrawerConfinement::onlyWhatDrawingNeedsIsAllowed_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("byLandlock"); // refused by the file system's confinement
    QTest::newRow("a font of the system's") << int(pdfpage::Probe::Read) << AFontFile() << true << false;
    QTest::newRow("the document by its name") << int(pdfpage::Probe::Read) << QByteArray() << false << true;
    QTest::newRow("the system's accounts")
        << int(pdfpage::Probe::Read) << QByteArray("/etc/passwd") << false << true;
    QTest::newRow("a file beside the document")
        << int(pdfpage::Probe::Read) << QByteArray("notes.txt") << false << true;
    QTest::newRow("a new file") << int(pdfpage::Probe::Write) << QByteArray("new.txt") << false << true;
    QTest::newRow("a program") << int(pdfpage::Probe::Run) << QByteArray("/bin/true") << false << false;
    QTest::newRow("a connection") << int(pdfpage::Probe::Connect) << QByteArray("-") << false << false;
}

void TestDrawerConfinement::onlyWhatDrawingNeedsIsAllowed()
{
    QFETCH(int, probe);
    QFETCH(QByteArray, path);
    QFETCH(bool, allowed);
    QFETCH(bool, byLandlock);
    if (path.isEmpty())
        path = document_;
    else if (!path.startsWith('/') && path != "-")
        path = QFile::encodeName(dir_.filePath(QFile::decodeName(path)));
    if (probe == int(pdfpage::Probe::Read) && !allowed && !QFile::exists(QFile::decodeName(path))) {
        QFile made(QFile::decodeName(path));
        QVERIFY(made.open(QIODevice::WriteOnly)); // there to be refused, not missing
    }

    // The page is drawn, its document handed over as a descriptor, while the drawer may
    // not open it by its name.
    const DecodedThumbnail drawn = DecodePdfThumbnail(document_, 0, {});
    QVERIFY(drawn.read);
    QCOMPARE(drawn.size, QSize(200, 133));
    QVERIFY(!drawn.pixels.isNull());

    DrawerProcess drawer;
    QVERIFY(drawer.IsRunning());
    pdfpage::Answer answer;
    QVERIFY(drawer.Probe(static_cast<pdfpage::Probe>(probe), path, answer));
    // Where this kernel offers a confinement, the drawer is under it.
    if (byLandlock && !KernelHasLandlock())
        QSKIP("This kernel does not confine the file system (Landlock).");
    if (!byLandlock && !allowed && !KernelHasSeccomp())
        QSKIP("This kernel has no seccomp filters.");
    QVERIFY(answer.pages >= (KernelHasLandlock() ? 1 : 0));
    QCOMPARE(answer.width, KernelHasSeccomp() ? 1.0 : 0.0);
    if (allowed) {
        QCOMPARE(answer.outcome, 0);
    } else {
        QVERIFY2(answer.outcome == EACCES || answer.outcome == EPERM,
                 qPrintable(QString::number(answer.outcome)));
        if (probe == int(pdfpage::Probe::Write))
            QVERIFY(!QFile::exists(QFile::decodeName(path)));
    }
}

QTEST_GUILESS_MAIN(TestDrawerConfinement)
#include "tst_drawerconfinement.moc"
