// The folders in which a save's pages wait: each save has one of its own, named after
// its process; a save that cannot make one stops and says why; decoded pages wait in
// memory, not there; and what a process ended by force left behind goes at the next start.
#include "ChildProcess.h"
#include "EmfRendering.h"
#include "ExportReports.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "ModalBoxes.h"
#include "PageFolders.h"
#include "PdfSlotPages.h"
#include "Pictures.h"
#include "ScratchFolders.h"
#include "SmallFilesystem.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <wand/MagickWand.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks the life of the temporary page folders by listing what lies on disk before and after.
// Some tests run a save in this process, through PdfSlotPages or as the window does with TMPDIR
// changed, and look at the folder while it runs and once it is gone. The others fork children that
// make a folder and are killed or kept alive, set its times back, call RemoveStalePageFolders and
// compare the listings. Each test and each data row works in a fresh dir_, and the small file
// systems need PrivateMounts to have run before any thread starts.
QStringList Entries(const QString& folder)
{
    // Hidden entries are asked for because the mark's name, ".folivane-mark", starts with a dot.
    // The list comes back sorted by name, so two listings can be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The id of a process that has ended, after it made a page folder in `folder` and was
// killed there, as a save ended by force would be.
// With `linkedTo`, each of `files` is a link to that path, as the EMF renderer makes it.
pid_t KilledWhileSaving(const QString& folder, const QString& prefix = PageFolderPrefix(),
                        const QStringList& files = {"page-0-0.rows"}, const QString& linkedTo = {})
{
    const pid_t child = fork();
    if (child == 0) {
        ScratchFolder pages(folder, prefix);
        pages.KeepAfterwards();
        for (const QString& file : files) {
            if (linkedTo.isEmpty())
                WriteBytes(pages.FilePath(file), "a page's rows");
            else
                QFile::link(linkedTo, pages.FilePath(file));
        }
        // SIGKILL cannot be caught, so no destructor runs in the child and the folder stays as it
        // was. The _exit after it keeps the child from ever returning into the test.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    // Waiting also reaps the child. Until then its id would still belong to a process, and the
    // folder would not look abandoned.
    waitpid(child, &status, 0);
    // 0 means that the child was not ended by a signal, or that fork failed, so callers can check
    // the result with QVERIFY.
    return WIFSIGNALED(status) ? child : 0;
}

// A process that runs until it is killed, holding a page folder it made in `folder`, or
// the lock of the mark in `marked` (a folder's path). Its id once it holds them.
pid_t RunningWith(const QString& folder, const QString& marked = {})
{
    // The pipe tells the parent when the child is ready: the child writes one byte only after it
    // has made its folder or asked for its lock.
    int ready[2];
    if (pipe(ready) != 0)
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        std::unique_ptr<ScratchFolder> pages;
        if (marked.isEmpty()) {
            pages = std::make_unique<ScratchFolder>(folder, PageFolderPrefix());
            WriteBytes(pages->FilePath("page-0-0.rows"), "a page's rows");
        } else {
            // The descriptor is left open on purpose: a flock lock lasts until its open file is
            // closed, here when the child is killed. A shared lock is enough to keep out an
            // exclusive one.
            const int mark = ::open(
                QFile::encodeName(QDir(marked).filePath(ScratchFolder::MarkName())).constData(),
                O_RDONLY | O_CLOEXEC);
            flock(mark, LOCK_SH);
        }
        (void)!write(ready[1], "x", 1);
        // pause returns after a handled signal, so it is called again until the child is killed.
        for (;;)
            pause();
    }
    // The parent's own writing end must go before the read. If the child died early, the read
    // would otherwise wait for ever instead of meeting the end of the pipe.
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started ? child : 0;
}

void EndProcess(pid_t process)
{
    // After the wait the process is fully gone, and with it the locks it held.
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
}

// Runs the save with the temporary folder somewhere else.
QList<SeenModal> SaveWithTemporaryFolder(const QString& temporary, const QList<QByteArray>& paths,
                                         const QByteArray& target)
{
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    // The whole save has to happen inside this call, because TMPDIR belongs to the process and is
    // put back on the next line.
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, target); });
    qputenv("TMPDIR", saved);
    return boxes;
}

// A document with the time it was made, and the identifier made from it, blanked, so
// that two documents made a second apart compare.
QByteArray WithoutTimes(const QByteArray& document)
{
    // Three forms are matched: "D:" with 14 digits, a date and time joined by "T", and the pair of
    // hexadecimal strings after "/ID [". The lookbehind leaves "/ID [" itself in place.
    static const QRegularExpression times(
        QStringLiteral(R"(D:\d{14}|\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d|(?<=/ID \[)<[0-9a-f]+><[0-9a-f]+>)"));
    // Latin-1 turns each byte into one character and back, so the compressed parts of the document
    // survive the round trip.
    QString text = QString::fromLatin1(document);
    // Each match is replaced by as many underscores as it had characters, 16 for "D:" and its
    // digits. The length of the text never changes, so the positions of later matches stay right.
    for (const QRegularExpressionMatch& match : times.globalMatch(text))
        text.replace(match.capturedStart(), match.capturedLength(),
                     QString(match.capturedLength(), QLatin1Char('_')));
    return text.toLatin1();
}

// 27 bytes repeated 640 times, 17,280 in all, to compare with the target after a save that must
// leave it alone.
const QByteArray kOld = QByteArray("%PDF-1.4 what the user had\n").repeated(640);

} // namespace

// The tests share no state but dir_, which init replaces. Those that need a full disk skip
// themselves where none can be mounted.
class TestPageFolders : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eachSaveHasAFolderNamedAfterItsProcess();
    void aFolderThatCannotBeMadeStopsTheSave();
    void aFullTemporaryFolderCostsNothingWhilePagesFitInMemory();
    void pagesBeyondTheMemoryForThemWaitInTheFolder();
    void aFullTemporaryFolderIsToldWhenPagesMustWaitThere();
    void whatEndedProcessesLeftIsRemoved();
    void onlyTheProgramsOwnAbandonedFoldersAreRemoved_data();
    void onlyTheProgramsOwnAbandonedFoldersAreRemoved();

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    QList<QByteArray> Pictures(int count, int side) const;

    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs before every test function and every data row. The assignment destroys the previous folder
// with its contents, so nothing left by one row can be found by the next.
void TestPageFolders::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

QList<QByteArray> TestPageFolders::Pictures(int count, int side) const
{
    QList<QByteArray> paths;
    for (int i = 0; i < count; ++i) {
        // BMP, which the library decodes for its pages.
        const QString path = Path(QStringLiteral("picture%1.bmp").arg(i));
        // QVERIFY returns without a value and cannot be used in a function that gives a list, so a
        // failure is only logged here and shows up in the test that uses the picture.
        if (!WriteNoise(path, side))
            qWarning("could not make %s", qPrintable(path));
        paths << QFile::encodeName(path);
    }
    return paths;
}

void TestPageFolders::eachSaveHasAFolderNamedAfterItsProcess()
{
    const QString temporary = Path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    {
        // The inner block ends the run before the last check: the folder has to be there while the
        // run lives and gone once it is destroyed.
        PdfSlotPages run(Unturned(Pictures(2, 20)), temporary);
        QCOMPARE(run.WaitForSlot(1).outcome, SlotOutcome::Outcome::Written);
        const QStringList folders = Entries(temporary);
        QCOMPARE(folders.size(), 1);
        // The hyphen after the id matters: without it, the folder of process 123 would also pass
        // for process 12.
        QVERIFY2(folders[0].startsWith(QStringLiteral("folivane-pages-%1-").arg(getpid())),
                 qPrintable(folders[0]));
    }
    QCOMPARE(Entries(temporary), QStringList());
}

void TestPageFolders::aFolderThatCannotBeMadeStopsTheSave()
{
    // A file where the temporary folder should be: no page may go anywhere else, as a
    // predictable name in a shared folder could be anyone's.
    const QString notAFolder = Path("tmp");
    QVERIFY(WriteBytes(notAFolder, "a file"));
    const QString target = Path("doc.pdf");
    QVERIFY(WriteBytes(target, kOld));
    const QList<QByteArray> paths = Pictures(3, 20);
    // Taken after the pictures and the old document are written, so any difference at the end
    // comes from the save.
    const QStringList before = Entries(dir_->path());

    const QList<SeenModal> boxes = SaveWithTemporaryFolder(notAFolder, paths, QFile::encodeName(target));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.startsWith(
                 QStringLiteral("Could not make a folder for the pages in \"%1\": ").arg(notAFolder)),
             qPrintable(boxes[0].text));
    // The text must be longer than its fixed beginning, which shows that a reason follows the
    // colon.
    QVERIFY2(boxes[0].text.size()
                 > QStringLiteral("Could not make a folder for the pages in \"%1\": ").arg(notAFolder).size(),
             "the reason is missing");
    // A save that stops must leave the user's earlier document byte for byte as it was.
    QCOMPARE(ReadBytes(target), kOld);
    QCOMPARE(Entries(dir_->path()), before);
}

void TestPageFolders::aFullTemporaryFolderCostsNothingWhilePagesFitInMemory()
{
    // The decoded pages wait in memory, not in the temporary folder, so a folder with
    // no room left neither stops the save nor is left with anything in it.
    const QString temporary = Path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    const SmallFilesystem disk(temporary, 64 * 1024);
    if (!disk.IsMounted())
        QSKIP("no file system can be mounted here to fill");
    const QString target = Path("doc.pdf");
    QVERIFY(WriteBytes(target, kOld));
    // At three bytes a pixel, one picture of 160 by 160 would come to 76,800 bytes, more than the
    // 65,536 of the small file system.
    const QList<QByteArray> paths = Pictures(3, 160);

    const QList<SeenModal> boxes = SaveWithTemporaryFolder(temporary, paths, QFile::encodeName(target));
    QCOMPARE(boxes.size(), 0);
    QVERIFY(ReadBytes(target).startsWith("%PDF-"));
    QVERIFY2(Entries(temporary).isEmpty(), qPrintable(Entries(temporary).join(", ")));
}

void TestPageFolders::pagesBeyondTheMemoryForThemWaitInTheFolder()
{
    // With no memory to spare for pages, every decoded page waits in the folder and is
    // read back for the document: the same pages, and nothing left behind.
    const QString temporary = Path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    const QList<QByteArray> paths = Pictures(3, 40);
    const QString spilled = Path("spilled.pdf");
    const QString held = Path("held.pdf");
    // The same pictures are saved twice: with a limit of 0 bytes, so that no page may stay in
    // memory, and with 1 << 30, one gibibyte, which is ample for three pictures of side 40.
    for (const auto& [target, memory] :
         {std::pair{spilled, std::uint64_t{0}}, std::pair{held, std::uint64_t{1} << 30}}) {
        PdfSlotPages run(Unturned(paths), temporary, memory);
        // Declared after the run, so it is closed first, at the end of each round. Closing writes
        // out what is still buffered, and the comparison after the loop reads whole files.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
            std::fopen(QFile::encodeName(target).constData(), "wb"), &std::fclose);
        QString failure;
        QVERIFY2(run.JoinInto(out.get(), failure), qPrintable(failure));
        // Checked while the run still lives, as its folder goes with it. There is one file of rows
        // per picture, and joining the document does not remove them.
        if (memory == 0)
            QCOMPARE(Entries(QDir(temporary).filePath(Entries(temporary).value(0))).filter(".rows").size(),
                     3);
    }
    QCOMPARE(Entries(temporary), QStringList());
    // Apart from times and identifiers, both documents must be equal byte for byte, so where the
    // pages waited leaves no trace in the result.
    QCOMPARE(WithoutTimes(ReadBytes(spilled)), WithoutTimes(ReadBytes(held)));
}

void TestPageFolders::aFullTemporaryFolderIsToldWhenPagesMustWaitThere()
{
    const QString temporary = Path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    const SmallFilesystem disk(temporary, 64 * 1024);
    if (!disk.IsMounted())
        QSKIP("no file system can be mounted here to fill");
    const QList<QByteArray> paths = Pictures(3, 160);
    {
        PdfSlotPages run(Unturned(paths), temporary, 0);
        QString told;
        // Which page meets the full disk first is not fixed, so the slots are asked in order until
        // one reports it. If none does, told stays empty and the next check fails.
        for (int slot = 0; slot < 3 && told.isEmpty(); ++slot) {
            const SlotOutcome& outcome = run.WaitForSlot(slot);
            if (outcome.outcome == SlotOutcome::Outcome::NotWritten)
                told = outcome.reports.value(0);
        }
        // The text stops before the picture's number, because any of the three may be the one that
        // failed.
        QVERIFY2(told.startsWith(
                     QStringLiteral("Could not write the pages of \"%1").arg(dir_->filePath("picture"))),
                 qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("in the temporary folder \"%1/folivane-pages-").arg(temporary)),
                 qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral(": No space left on device")), qPrintable(told));
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
        QString failure;
        // One page that could not be written is enough to refuse the document.
        QVERIFY(!run.JoinInto(out.get(), failure));
    }
    QCOMPARE(Entries(temporary), QStringList());
}

void TestPageFolders::whatEndedProcessesLeftIsRemoved()
{
    const QString temporary = Path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    const pid_t killed = KilledWhileSaving(temporary);
    QVERIFY(killed > 0);
    const QStringList left = Entries(temporary);
    QCOMPARE(left.size(), 1);
    const QString dead = QStringLiteral("folivane-pages-%1-").arg(killed);
    QVERIFY(left[0].startsWith(dead));
    // Marked first, and the mark names its process.
    QCOMPARE(ReadBytes(QDir(temporary).filePath(left[0] + "/.folivane-mark")),
             QByteArray("Folivane's own folder, made by process ") + QByteArray::number(killed) + ".\n");
    // Just killed: not yet.
    RemoveStalePageFolders(temporary);
    // The maker is dead and the mark is right, yet the folder stays: its age alone holds the
    // removal back.
    QCOMPARE(Entries(temporary), left);
    // 660 seconds back. This is the only change made to the folder between the call that leaves it
    // and the one that removes it.
    QVERIFY(SetTimesBack(QDir(temporary).filePath(left[0]), 11 * 60));

    // What must stay: what only looks like a page folder.
    QVERIFY(WriteBytes(QDir(temporary).filePath(dead + "plainfile"), "not a folder"));
    const QString elsewhere = Path("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(WriteBytes(elsewhere + "/keep.txt", "kept"));
    // The link has the dead process's prefix but leads to a folder outside. Were it followed,
    // keep.txt would be lost, which the last check would show.
    QVERIFY(QFile::link(elsewhere, QDir(temporary).filePath(dead + "link")));
    QVERIFY(QDir().mkpath(QDir(temporary).filePath("folivane-pages-other")));
    // The expected listing is everything now present except the one abandoned folder.
    QStringList kept = Entries(temporary);
    kept.removeOne(left[0]);
    // Only root may give a folder to another user, so this case is added only then.
    if (geteuid() == 0) {
        // Another user's folder is theirs to remove.
        const QString theirs = QDir(temporary).filePath(dead + "theirs");
        QVERIFY(QDir().mkpath(theirs));
        QVERIFY(chown(QFile::encodeName(theirs).constData(), NobodyUid(), NobodyGid()) == 0);
        kept << dead + "theirs";
        // The name was appended at the end, while Entries gives its names in order.
        kept.sort();
    }

    RemoveStalePageFolders(temporary);
    QCOMPARE(Entries(temporary), kept);
    QCOMPARE(Entries(elsewhere), QStringList{"keep.txt"});
}

// The first column is a key that the test branches on, not a path; the second says whether the
// folder must be gone afterwards. Each row that expects false differs from a removable folder in
// one respect.
void TestPageFolders::onlyTheProgramsOwnAbandonedFoldersAreRemoved_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a save's, killed long ago") << "killed" << true;
    QTest::newRow("the library's, killed long ago") << "library" << true;
    QTest::newRow("the EMF renderer's, killed long ago") << "renderer" << true;
    QTest::newRow("the EMF renderer's, with a link of another name put in it")
        << "renderer's other link" << false;
    QTest::newRow("the EMF renderer's, with a file of its link's name") << "renderer's file" << false;
    QTest::newRow("a save's, killed a moment ago") << "young" << false;
    QTest::newRow("a save's, of a process still running, long unchanged") << "running" << false;
    QTest::newRow("a killed save's whose mark another process holds locked") << "locked" << false;
    QTest::newRow("a user's, of the name but with no mark") << "unmarked" << false;
    QTest::newRow("a killed save's, with a file of the user's put in it") << "foreign file" << false;
    QTest::newRow("a killed save's, with a folder put in it") << "foreign folder" << false;
    QTest::newRow("a killed save's, with a link put in it") << "link" << false;
    QTest::newRow("one whose mark names another process") << "other mark" << false;
}

// The order matters: make one folder, add what the row needs inside it, note its contents, set its
// times back, and only then call the removal.
void TestPageFolders::onlyTheProgramsOwnAbandonedFoldersAreRemoved()
{
    QFETCH(QString, folder);
    QFETCH(bool, removed);
    const QString temporary = Path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    pid_t running = 0;
    // Runs even when a QVERIFY returns early, so no child outlives the test. It captures by
    // reference because the id is set later. The check for 0 is vital: kill with the id 0 would
    // signal the test's own process group.
    const auto ends = qScopeGuard([&running] {
        if (running > 0)
            EndProcess(running);
    });
    const QString outside = Path("outside.txt");
    QVERIFY(WriteBytes(outside, "the user's"));
    if (folder == "library") {
        QVERIFY(
            KilledWhileSaving(temporary, "folivane-library-", {"magick-1234AbCd_-x9", "magick-77Zz.cache"}));
    } else if (folder == "renderer") {
        // The link leads to outside.txt. The folder must go with its link, but the file it points
        // to must stay, which the last line checks.
        QVERIFY(KilledWhileSaving(temporary, EmfFolderPrefix(), {EmfLinkName()}, outside));
    } else if (folder == "renderer's other link") {
        QVERIFY(KilledWhileSaving(temporary, EmfFolderPrefix(), {EmfLinkName(), "notes.emf"}, outside));
    } else if (folder == "renderer's file") {
        // Without a target to link to, the helper writes a plain file of that name, so only the
        // kind of entry differs from the row that is removed.
        QVERIFY(KilledWhileSaving(temporary, EmfFolderPrefix(), {EmfLinkName()}));
    } else if (folder == "running") {
        running = RunningWith(temporary);
        QVERIFY(running > 0);
    } else if (folder == "unmarked" || folder == "other mark") {
        QVERIFY(QDir().mkpath(Path("elsewhere")));
        // The child is killed in another folder just to get the id of a process that has really
        // ended. The folder made below carries that id, so a running owner cannot be the reason it
        // stays.
        const pid_t ended = KilledWhileSaving(Path("elsewhere"));
        QVERIFY(ended > 0);
        const QString made = QDir(temporary).filePath(QStringLiteral("folivane-pages-%1-AbCdEf").arg(ended));
        QVERIFY(QDir().mkpath(made));
        QVERIFY(WriteBytes(made + "/page-0-0.rows", "the user's"));
        // The folder's name carries the id of the ended child while its mark says process 1, so
        // the two disagree.
        if (folder == "other mark")
            QVERIFY(WriteBytes(made + "/.folivane-mark", "Folivane's own folder, made by process 1.\n"));
    } else {
        QVERIFY(KilledWhileSaving(temporary));
    }
    const QStringList made = Entries(temporary);
    // The steps below reach into made[0], whose full name is known only now.
    QCOMPARE(made.size(), 1);
    const QString inside = QDir(temporary).filePath(made[0]);
    if (folder == "locked") {
        // The process that made the folder is dead; a different, living one now holds the lock on
        // its mark.
        running = RunningWith({}, inside);
        QVERIFY(running > 0);
    } else if (folder == "foreign file") {
        QVERIFY(WriteBytes(inside + "/notes.txt", "the user's"));
    } else if (folder == "foreign folder") {
        // The name is one a page file could have, but it belongs to a folder, so a check of names
        // alone would let it through.
        QVERIFY(QDir().mkpath(inside + "/page-1-0.rows"));
    } else if (folder == "link") {
        QVERIFY(QFile::link(outside, inside + "/page-1-0.rows"));
    }
    // Noted after the additions above, so that the comparison at the end covers them too.
    const QStringList within = Entries(inside);
    // Comes last because adding an entry to a folder renews its time of change and would make it
    // young again.
    if (folder != "young")
        QVERIFY(SetTimesBack(inside, 11 * 60));

    RemoveStalePageFolders(temporary);
    if (removed) {
        QCOMPARE(Entries(temporary), QStringList());
    } else {
        QCOMPARE(Entries(temporary), made);
        // Refusal is all or nothing: a folder that stays must keep every entry, including those
        // the program itself wrote.
        QCOMPARE(Entries(inside), within);
    }
    QCOMPARE(ReadBytes(outside), QByteArray("the user's"));
}

// Before any thread starts, so that every thread sees the small file systems.
bool PrivateMounts()
{
    EnterPrivateMounts();
    // True is returned in any case. Where mounting is not possible, the tests that need a small
    // disk find out through IsMounted and skip.
    return true;
}

// A full QApplication is needed because the saves made as the window does them can open message
// boxes.
FOLIVANE_IMAGING_TEST_MAIN_WITH(TestPageFolders, QApplication, PrivateMounts)

#include "tst_pagefolders.moc"
