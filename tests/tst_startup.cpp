// The whole program run from its entry, once per scenario (the imaging library and the
// application object live once per process): it ends with 0 after a normal exit and after
// a failed start, with 128 and the signal's number when SIGTERM ends it, and shuts the
// imaging library down on every path.
#include "FileBytes.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PageFolders.h"
#include "Pictures.h"
#include "ScratchFolders.h"
#include "StartUp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <wand/MagickWand.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString scenario;
QList<SeenModal> seenBoxes;

// Runs inside the program's event loop: as soon as the main window is active, checks
// that nothing clicked yet leaves the focus on "Exit", and presses Enter there.
void PressEnterOnceActive()
{
    QTimer::singleShot(10, [] {
        if (!TheMainWindow || !TheMainWindow->isActiveWindow())
            return PressEnterOnceActive();
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!focused || focused->text() != "Exit") {
            std::fprintf(stderr, "the first focus is not on Exit\n");
            std::exit(3);
        }
        QTest::keyClick(focused, Qt::Key_Return);
    });
}

void AnswerStartUpBox()
{
    // The box comes up inside start-up, before the event loop: answer it from a timer
    // that its own modal loop runs.
    auto* watcher = new QTimer(qApp);
    QObject::connect(watcher, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenBoxes << Describe(box);
        // An error box has OK; leaving with pages not saved asks, and is told Yes.
        QAbstractButton* answer = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)
                                                               : box->button(QMessageBox::Yes);
        if (answer)
            answer->click();
    });
    watcher->start(10);
}

Q_COREAPP_STARTUP_FUNCTION(AnswerStartUpBox)

int Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

// A page folder in `folder` left by a save whose process was killed; its name.
QString LeftByAKilledSave(const QString& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        ScratchFolder pages(folder, PageFolderPrefix());
        pages.KeepAfterwards();
        WriteBytes(pages.FilePath("page-0-0.rows"), "rows");
        raise(SIGKILL);
        _exit(1);
    }
    waitpid(child, nullptr, 0);
    const QStringList left = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Killed long enough ago to be removed.
    if (left.size() != 1 || !SetTimesBack(QDir(folder).filePath(left[0]), 11 * 60))
        return {};
    return left[0];
}

// Runs inside the program: the pictures given on its command line, as the entry hands
// them over, become tiles in their order with a drop's boxes; then the window closes.
QList<QByteArray> openedInOrder;
void OpenFilesGivenOnTheCommandLine(const QString& folder)
{
    const QDir in(folder);
    WriteCanvas(in.filePath("b.png"), 100, 200, "blue");
    WriteCanvas(in.filePath("a.jpg"), 200, 100, "red");
    QFile notes(in.filePath("notes.txt"));
    notes.open(QIODevice::WriteOnly);
    const QList<QByteArray> files = {QFile::encodeName(in.filePath("b.png")),
                                     QFile::encodeName(in.filePath("notes.txt")),
                                     QFile::encodeName(in.filePath("a.jpg"))};
    CreateWindowsWith(files);
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (!TheMainWindow || TheMainWindow->Pages().PageCount() < 2)
            return;
        if (openedInOrder.isEmpty()) {
            for (int slot = 0; slot < TheMainWindow->Pages().PageCount(); ++slot)
                openedInOrder << QFileInfo(QFile::decodeName(TheMainWindow->Pages()[slot].FilePath))
                                     .fileName()
                                     .toUtf8();
        }
        // Stopped meanwhile, so that the question closing asks is asked once; the window
        // refuses to close until the drop has ended, and is then asked again.
        poll->stop();
        if (!TheMainWindow->close())
            poll->start(10);
    });
    poll->start(10);
}

// Runs inside the program: a drop long enough to show its progress, and a SIGTERM while
// it stands, as a kill or the session's end sends it.
void EndBySignalWhileAdding(const QString& folder)
{
    QList<QByteArray> files;
    for (int i = 0; i < 4; ++i) {
        const QString noise = QDir(folder).filePath(QStringLiteral("noise-%1.png").arg(i));
        WriteNoise(noise, 2500);
        for (int copy = 0; copy < 10; ++copy)
            files << QFile::encodeName(noise);
    }
    CreateWindowsWith(files);
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        auto* progress = TheMainWindow ? TheMainWindow->findChild<QProgressDialog*>() : nullptr;
        if (!progress || !progress->isVisible())
            return;
        poll->stop();
        raise(SIGTERM);
    });
    poll->start(10);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Fail(
            "usage: tst_startup enter-on-exit|throws-std|throws-foreign|removes-stale-pages|opens-files|"
            "ends-on-signal-while-adding");
    scenario = QString::fromLatin1(argv[1]);

    std::function<void()> startUp = CreateWindows;
    QTemporaryDir temporary;
    QString stale;
    QTemporaryDir pictures;
    if (scenario == "ends-on-signal-while-adding")
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    if (scenario == "removes-stale-pages") {
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        stale = LeftByAKilledSave(temporary.path());
        if (stale.isEmpty())
            return Fail("the killed save left no page folder to remove");
    }
    if (scenario == "enter-on-exit")
        startUp = [] {
            CreateWindows();
            // Shells link the running windows to the menu entry of this name.
            if (QGuiApplication::desktopFileName() + ".desktop"
                != QFileInfo(FOLIVANE_DESKTOP_ENTRY).fileName())
                std::exit(Fail("the application's desktop file name is not its menu entry's"));
            PressEnterOnceActive();
        };
    else if (scenario == "removes-stale-pages")
        startUp = [] {
            CreateWindows();
            PressEnterOnceActive();
        };
    else if (scenario == "ends-on-signal-while-adding")
        startUp = [&pictures] { EndBySignalWhileAdding(pictures.path()); };
    else if (scenario == "opens-files")
        startUp = [&temporary] { OpenFilesGivenOnTheCommandLine(temporary.path()); };
    else if (scenario == "throws-std")
        startUp = [] { throw std::runtime_error("No room for the window"); };
    else if (scenario == "throws-foreign")
        startUp = [] { throw 7; };

    const int result = RunProgram(argc, argv, startUp);

    if (scenario == "ends-on-signal-while-adding") {
        if (result != 128 + SIGTERM)
            return Fail("the program ended by SIGTERM did not return 143");
        if (!seenBoxes.isEmpty())
            return Fail("ending by a signal showed a box");
        if (!QDir(temporary.path()).entryList({"folivane-*"}, QDir::AllEntries | QDir::Hidden).isEmpty())
            return Fail("ending by a signal left the program's folders in the temporary folder");
    } else if (result != 0) {
        return Fail("the program did not return 0");
    }
    if (IsMagickWandInstantiated())
        return Fail("the imaging library is still running");
    if (scenario == "throws-std") {
        if (seenBoxes.size() != 1 || seenBoxes[0].text != "No room for the window.")
            return Fail("the start-up exception was not shown with its full stop");
        if (seenBoxes[0].caption != "tst_startup" || seenBoxes[0].icon != QMessageBox::Critical)
            return Fail("the exception box has the wrong caption or icon");
    }
    if (scenario == "throws-foreign" && (seenBoxes.size() != 1 || !seenBoxes[0].text.isEmpty()))
        return Fail("a foreign exception did not show one box with an empty text");
    if (scenario == "removes-stale-pages" && QDir(temporary.path()).exists(stale))
        return Fail("the page folder of a killed save is still there after the start");
    if (scenario == "opens-files") {
        if (openedInOrder != QList<QByteArray>{"b.png", "a.jpg"})
            return Fail("the files given did not become the tiles in their order");
        for (const SeenModal& box : seenBoxes)
            std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        if (seenBoxes.size() != 2 || seenBoxes[0].text != "Invalid file type")
            return Fail("the refused name was not told as a drop tells it");
        if (seenBoxes[1].text != "Discard the 2 pages?")
            return Fail("leaving with the pages not saved did not ask first");
    }
    if (scenario == "enter-on-exit" && !seenBoxes.isEmpty())
        return Fail("a normal run showed a box");
    std::puts("PASS");
    return 0;
}
