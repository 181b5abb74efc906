// The program's command line: `folivane -o OUT FILE...` saves without any window,
// display or window system, and tells what happened in its messages and exit status;
// `folivane FILE...` is tested with the whole program run from its entry (tst_startup),
// and here as a kill or a logout ends it.
#include "CommandLine.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "PdfPages.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// What one run of the program left behind. The exit code stays -1 for a run that timed out or was
// ended by a signal; the tests here expect 0, 1 or 2, so such a run fails its first comparison.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The installed program run as a user runs it in a terminal-less shell: no display of any
// kind and no platform chosen for Qt.
Run RunProgram(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    // A copy of the test's own environment: taking variables out of it changes what the child sees
    // and leaves the test process as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(FOLIVANE_EXECUTABLE), arguments);
    // Two minutes cover starting and saving together. False also means the program could not be
    // started. Either way the default Run is returned, and the QProcess, going out of scope, kills
    // a child still running.
    if (!process.waitForFinished(120000))
        return {};
    // After a crash QProcess::exitCode() means nothing, so the exit status is asked first and a
    // crash becomes -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Splits output into lines so they can be counted. Text that ends in a newline splits into one
// empty piece too many: "a\nb\n" gives "a", "b" and "", and the last is dropped to leave 2. Empty
// output gives one empty piece, so no lines. Only one piece is dropped, so a blank line at the end
// of the output still counts.
QList<QByteArray> Lines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Two kinds of test share this class: those that run the installed program and look at its exit
// code, messages and files, and those that call ParseCommandLine or HasGraphicalDisplay directly
// in the test process. Qt Test pairs a test with its table by name, so a slot and its _data slot
// must be renamed together.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and, for a test with a table, before each row, so no row
    // sees files written by another.
    void init();

    void savesEveryPictureWithoutAnyDisplay();
    void aPictureLeftOutIsToldAndTheRestSaved_data();
    void aPictureLeftOutIsToldAndTheRestSaved();
    void nothingSavedLeavesTheTargetAsItWas_data();
    void nothingSavedLeavesTheTargetAsItWas();
    void anExistingFileIsReplacedWithoutAQuestion();
    void numberedFilesAreReplacedWithoutAQuestion();
    void usageErrorsAreToldAndWriteNothing_data();
    void usageErrorsAreToldAndWriteNothing();
    void helpAndVersionNeedNoDisplay();
    void theWindowWithoutADisplayIsRefusedPlainly_data();
    void theWindowWithoutADisplayIsRefusedPlainly();
    void aDisplayIsLookedForAsQtLooks_data();
    void aDisplayIsLookedForAsQtLooks();
    void aPasswordIsTakenForTheDocuments_data();
    void aPasswordIsTakenForTheDocuments();
    void theLayoutIsTakenWithOrWithoutOutput_data();
    void theLayoutIsTakenWithOrWithoutOutput();
    void optionsAndFilesAreTold_data();
    void optionsAndFilesAreTold();
    void anEndingSignalClosesTheWindowAndLeavesNothing_data();
    void anEndingSignalClosesTheWindowAndLeavesNothing();
    void theDisplayGoingAwayEndsTheWindowWithoutACrash();

private:
    QString Path(const QString& name) const { return folder_->filePath(name); }
    void WritePictures();

    // Held by pointer so that init() can put a new folder in its place; the QTemporaryDir it
    // replaces deletes its folder and what is in it.
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestCommandLine::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // A QVERIFY that fails in here returns only from WritePictures(), but the failure is recorded
    // during init(), and Qt Test then does not run the test itself.
    WritePictures();
}

// The input files the tests name in their arguments. The three good pictures have different
// shapes, so a page or an output file can be traced to its picture by its size alone.
void TestCommandLine::WritePictures()
{
    QVERIFY(WriteCanvas(Path("a.jpg"), 200, 100, "red"));
    QVERIFY(WriteCanvas(Path("b.png"), 100, 200, "blue"));
    QVERIFY(WriteCanvas(Path("c.tif"), 150, 150, "lime"));
    // A JPEG cut short inside its header: the library cannot read it at all.
    QVERIFY(WritePhotoLike(QFile::encodeName(Path("whole.jpg")), QSize(640, 480), 1));
    // Made from a valid JPEG by keeping its first 100 bytes. Its name is an ordinary one for a
    // JPEG, so it is the content that fails, unlike notes.txt, which is refused as a file type.
    QVERIFY(WriteBytes(Path("cut.jpg"), ReadBytes(Path("whole.jpg")).left(100)));
    QVERIFY(WriteBytes(Path("notes.txt"), "not a picture\n"));
}

void TestCommandLine::savesEveryPictureWithoutAnyDisplay()
{
    // Names are relative and resolve against the working directory RunProgram sets, which is the
    // test's folder.
    const Run run = RunProgram({"-o", "out.pdf", "a.jpg", "b.png", "c.tif"}, folder_->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray()); // no terminal: no progress line either
    const std::optional<QList<PdfPage>> pages = ReadPdf(Path("out.pdf"));
    QVERIFY(pages);
    // Must come before the pages are indexed: with fewer than three, the test ends here and does
    // not read past the list.
    QCOMPARE(pages->size(), 3);
    // In the order given, each the picture's own shape.
    QCOMPARE((*pages)[0].size, QSizeF(200, 100));
    QCOMPARE((*pages)[1].size, QSizeF(100, 200));
    QCOMPARE((*pages)[2].size, QSizeF(150, 150));
    // The point 50, 100 is half of the page's 100 by 200 size, well away from the edges. The
    // comparison is exact, so a colour shifted even slightly on the way into the PDF fails it.
    QCOMPARE(QColor((*pages)[1].picture.pixel(50, 100)), QColor(Qt::blue));
}

// Each row puts one bad file between two good ones, so two pages are expected whatever the format.
// The cut JPEG is taken and fails later, which adds a summary line; the refused name has only its
// own message.
void TestCommandLine::aPictureLeftOutIsToldAndTheRestSaved_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("leftOut");
    QTest::addColumn<QByteArray>("told");
    QTest::addColumn<QByteArray>("summary"); // after the picture's own message; none for a name never taken
    QTest::newRow("a cut JPEG, as a PDF")
        << "out.pdf"
        << "cut.jpg" << QByteArray("cut.jpg")
        << QByteArray("folivane: Pages saved to out.pdf: 2. Left out: cut.jpg");
    QTest::newRow("a cut JPEG, as a TIFF")
        << "out.tif"
        << "cut.jpg" << QByteArray("cut.jpg")
        << QByteArray("folivane: Pages saved to out.tif: 2. Left out: cut.jpg");
    QTest::newRow("a name the intake refuses")
        << "out.pdf"
        << "notes.txt" << QByteArray("notes.txt: Invalid file type") << QByteArray();
}

void TestCommandLine::aPictureLeftOutIsToldAndTheRestSaved()
{
    QFETCH(QString, output);
    QFETCH(QString, leftOut);
    QFETCH(QByteArray, told);
    QFETCH(QByteArray, summary);
    const Run run = RunProgram({"-o", output, "a.jpg", leftOut, "b.png"}, folder_->path());
    // 1 stands for a partial save: something was written, but not everything asked for. A full
    // save gives 0 and a run that saved nothing gives 2.
    QCOMPARE(run.exitCode, 1);
    const QList<QByteArray> lines = Lines(run.err);
    // The exact count also guards the indexing below: lines[0] exists in both cases, and lines[1]
    // is read only when a summary is expected.
    QCOMPARE(lines.size(), summary.isEmpty() ? 1 : 2);
    // Only the start and the given part of the message are fixed, so the rest of the wording may
    // change without breaking this test. The whole error output is printed on failure.
    QVERIFY2(lines[0].startsWith("folivane: ") && lines[0].contains(told), run.err.constData());
    if (!summary.isEmpty())
        QCOMPARE(lines[1], summary);
    if (output.endsWith(".pdf")) {
        QCOMPARE(PdfPageCount(Path(output)), 2);
    } else {
        // ImageMagick's identify prints one line for each image in a file, so a TIFF of two pages
        // gives two lines. Where the tool is not installed, waitForFinished returns false and the
        // test fails.
        QProcess identify;
        identify.start("identify", {Path(output)});
        QVERIFY(identify.waitForFinished());
        QCOMPARE(Lines(identify.readAllStandardOutput()).size(), 2);
    }
}

void TestCommandLine::nothingSavedLeavesTheTargetAsItWas_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("output");
    QTest::newRow("only an unreadable picture") << QStringList{"cut.jpg"} << "mine.pdf";
    QTest::newRow("only a refused name") << QStringList{"notes.txt"} << "mine.pdf";
    // Here the picture is good and it is the output that cannot be written. The mine.pdf checked
    // afterwards is the one in the test's folder, not the one named in the row.
    QTest::newRow("a folder that does not exist") << QStringList{"a.jpg"} << "gone/mine.pdf";
}

void TestCommandLine::nothingSavedLeavesTheTargetAsItWas()
{
    QFETCH(QStringList, files);
    QFETCH(QString, output);
    // Only has to be recognised byte for byte afterwards; it need not be a complete PDF.
    const QByteArray mine("%PDF-1.4 the user's own document\n");
    QVERIFY(WriteBytes(Path("mine.pdf"), mine));
    const Run run = RunProgram(QStringList{"-o", output} + files, folder_->path());
    // Nothing saved gives 2, the same status as a usage error; the messages tell the two apart.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!Lines(run.err).isEmpty());
    QCOMPARE(ReadBytes(Path("mine.pdf")), mine);
    // No file with ".part" in its name may stay behind in the folder, hidden ones included.
    // Folders below it are not searched.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden).filter(".part"), QStringList());
}

void TestCommandLine::anExistingFileIsReplacedWithoutAQuestion()
{
    QVERIFY(WriteBytes(Path("out.pdf"), "old"));
    const Run run = RunProgram({"--output", "out.pdf", "a.jpg"}, folder_->path());
    QCOMPARE(run.exitCode, 0);
    // The old content was no PDF, so a count of one page shows that the file was really replaced.
    QCOMPARE(PdfPageCount(Path("out.pdf")), 1);
}

void TestCommandLine::numberedFilesAreReplacedWithoutAQuestion()
{
    QVERIFY(WriteBytes(Path("out-0.png"), "old"));
    QVERIFY(WriteBytes(Path("out-1.png"), "old"));
    // Two pictures saved to a format of one picture per file become numbered files, counted from 0
    // and with the number before the extension: out.png gives out-0.png and out-1.png.
    const Run run = RunProgram({"--output=out.png", "a.jpg", "b.png"}, folder_->path());
    QCOMPARE(run.exitCode, 0);
    // A QImage that cannot be loaded has the size 0 by 0, so a file still holding "old" fails
    // here.
    QCOMPARE(QImage(Path("out-0.png")).size(), QSize(200, 100));
    QCOMPARE(QImage(Path("out-1.png")).size(), QSize(100, 200));
}

void TestCommandLine::usageErrorsAreToldAndWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no name after -o") << QStringList{"-o"};
    QTest::newRow("no pictures") << QStringList{"-o", "out.pdf"};
    QTest::newRow("an empty name") << QStringList{"--output=", "a.jpg"};
    // A second -o is an error and does not override the first, which is why the test checks for
    // out.pdf and other.pdf alike.
    QTest::newRow("two names") << QStringList{"-o", "out.pdf", "-o", "other.pdf", "a.jpg"};
    QTest::newRow("an unknown option") << QStringList{"--bogus", "-o", "out.pdf", "a.jpg"};
}

void TestCommandLine::usageErrorsAreToldAndWriteNothing()
{
    QFETCH(QStringList, arguments);
    const Run run = RunProgram(arguments, folder_->path());
    QCOMPARE(run.exitCode, 2);
    // A usage error points to --help, which sets it apart from a failed save with the same status
    // 2.
    QVERIFY2(run.err.startsWith("folivane: ") && run.err.contains("--help"), run.err.constData());
    QVERIFY(!QFile::exists(Path("out.pdf")));
    QVERIFY(!QFile::exists(Path("other.pdf")));
}

void TestCommandLine::helpAndVersionNeedNoDisplay()
{
    const Run help = RunProgram({"--help"}, folder_->path());
    QCOMPARE(help.exitCode, 0);
    // Help that was asked for goes to standard output with status 0, unlike the usage errors,
    // which are told on standard error.
    QVERIFY(help.out.startsWith("Usage: folivane"));
    QVERIFY(help.out.contains("-o, --output OUT"));
    const Run version = RunProgram({"--version"}, folder_->path());
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith("folivane "));
    QCOMPARE(Lines(version.out).size(), 1);
}

void TestCommandLine::theWindowWithoutADisplayIsRefusedPlainly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("the empty window") << QStringList{};
    QTest::newRow("the window with files") << QStringList{"a.jpg", "b.png"};
    // Naming a platform does not supply a display: with DISPLAY removed by RunProgram, this must
    // end in the same message as the other rows.
    QTest::newRow("X11 asked for by Qt's option") << QStringList{"-platform", "xcb", "a.jpg"};
}

void TestCommandLine::theWindowWithoutADisplayIsRefusedPlainly()
{
    QFETCH(QStringList, arguments);
    const Run run = RunProgram(arguments, folder_->path());
    QCOMPARE(run.exitCode, 2);
    // Compared whole, with its newline, so one more line on standard error, such as a warning from
    // Qt, fails the test too.
    QCOMPARE(
        run.err,
        QByteArray("folivane: no graphical display; to save without one, use folivane -o OUT FILE...\n"));
    QVERIFY(run.out.isEmpty());
}

// Each row gives the arguments and the complete set of variables, so the result does not depend on
// the session the test runs in. A platform that is chosen decides which display variable counts;
// without a choice, either X11 or Wayland will do.
void TestCommandLine::aDisplayIsLookedForAsQtLooks_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("found");
    const QList<QByteArray> none;
    QTest::newRow("nothing set") << none << QStringList{} << false;
    QTest::newRow("an empty DISPLAY") << none << QStringList{"DISPLAY="} << false;
    QTest::newRow("an X11 display") << none << QStringList{"DISPLAY=:0"} << true;
    QTest::newRow("a Wayland display") << none << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("offscreen chosen") << none << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    QTest::newRow("offscreen with its settings")
        << none << QStringList{"QT_QPA_PLATFORM=offscreen:size=800x600"} << true;
    QTest::newRow("X11 chosen, only Wayland there")
        << none << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"} << false;
    // The platform wayland-egl counts as Wayland, so an X11 display is of no use to it.
    QTest::newRow("Wayland chosen, only X11 there")
        << none << QStringList{"QT_QPA_PLATFORM=wayland-egl", "DISPLAY=:0"} << false;
    // One usable entry in the list is enough: Wayland has no display here, X11 has one.
    QTest::newRow("a list with X11 to fall back on")
        << none << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:0"} << true;
    // By the environment alone this would be false, as xcb is chosen and DISPLAY is not set; the
    // option wins and offscreen needs no display.
    QTest::newRow("Qt's option over the environment")
        << QList<QByteArray>{"-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
    QTest::newRow("Qt's option with two dashes")
        << QList<QByteArray>{"--platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
}

void TestCommandLine::aDisplayIsLookedForAsQtLooks()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, found);
    // Starts empty, not as a copy of the test's own environment, so only the row's variables are
    // seen.
    QProcessEnvironment variables;
    // Cut at the first '=' only. "QT_QPA_PLATFORM=offscreen:size=800x600" gives the name
    // QT_QPA_PLATFORM and the value "offscreen:size=800x600", its own '=' kept; "DISPLAY=" gives a
    // variable that is set but empty.
    for (const QString& variable : environment)
        variables.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QCOMPARE(HasGraphicalDisplay(arguments, variables), found);
}

void TestCommandLine::theLayoutIsTakenWithOrWithoutOutput_data()
{
    using Mode = CommandLine::Mode;
    QTest::addColumn<QList<QByteArray>>("arguments");
    // Modes travel through the table as int, a type Qt Test can already store and print, and are
    // compared as int in the tests.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("layout"); // paper, margin, orientation, enlarge as asked; "-" not asked
    QTest::addColumn<QString>("error");
    QTest::newRow("the window's paper for this run")
        << QList<QByteArray>{"--paper", "a5", "b.png"} << int(Mode::Window) << "a5 - - -" << QString();
    QTest::newRow("the window's whole layout")
        << QList<QByteArray>{"--margin=0", "--orientation", "portrait", "--no-enlarge"} << int(Mode::Window)
        << "- 0 portrait false" << QString();
    // "Legal" is expected back as "legal": the paper's name is accepted with a capital and told in
    // its standard form. The other values not given stay unasked.
    QTest::newRow("a save's layout") << QList<QByteArray>{"-o",       "out.pdf", "--paper=Legal",
                                                          "--margin", "12.5",    "a.jpg"}
                                     << int(Mode::Save) << "legal 12.5 - -" << QString();
    // The option stands last, so there is no argument left to be its value. The error names the
    // option and what it needs.
    QTest::newRow("--margin without its value")
        << QList<QByteArray>{"-o", "out.pdf", "a.jpg", "--margin"} << int(Mode::UsageError) << "- - - -"
        << QStringLiteral("--margin needs a number of millimetres");
    QTest::newRow("--orientation without its value")
        << QList<QByteArray>{"--orientation"} << int(Mode::UsageError) << "- - - -"
        << QStringLiteral("--orientation needs auto, portrait or landscape");
    QTest::newRow("--paper without its value")
        << QList<QByteArray>{"a.jpg", "--paper"} << int(Mode::UsageError) << "- - - -"
        << QStringLiteral("--paper needs a4, a5, a3, letter, legal or picture");
}

void TestCommandLine::theLayoutIsTakenWithOrWithoutOutput()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, mode);
    QFETCH(QString, layout);
    QFETCH(QString, error);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.mode), mode);
    QCOMPARE(line.error, error);
    const LayoutChoices& asked = line.layout;
    // Writes the four optional choices as one text to compare with the row. An unset choice
    // becomes "-", so a margin of 0 or an enlarge of false, both really asked for, is not mistaken
    // for one left out: "--margin=0 --orientation portrait --no-enlarge" reads "- 0 portrait
    // false".
    const QString told =
        QStringList{asked.paper ? QString::fromLatin1(NameOfPaper(*asked.paper)) : "-",
                    asked.marginMm ? QString::number(*asked.marginMm) : "-",
                    asked.orientation ? QString::fromLatin1(NameOfSheetOrientation(*asked.orientation)) : "-",
                    asked.enlarge ? (*asked.enlarge ? "true" : "false") : "-"}
            .join(u' ');
    QCOMPARE(told, layout);
}

void TestCommandLine::optionsAndFilesAreTold_data()
{
    using Mode = CommandLine::Mode;
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::newRow("the window, files in order") << QList<QByteArray>{"b.png", "a.jpg"} << int(Mode::Window)
                                                << QByteArray() << QList<QByteArray>{"b.png", "a.jpg"};
    QTest::newRow("a short option with its value joined")
        << QList<QByteArray>{"-oout.pdf", "a.jpg"} << int(Mode::Save) << QByteArray("out.pdf")
        << QList<QByteArray>{"a.jpg"};
    // After "--" even --help is a file name, so the mode stays Save.
    QTest::newRow("files that look like options after --")
        << QList<QByteArray>{"-o", "out.pdf", "--", "-x.png", "--help"} << int(Mode::Save)
        << QByteArray("out.pdf") << QList<QByteArray>{"-x.png", "--help"};
    // File names on Linux are bytes and need not be valid UTF-8. Passing them through a QString
    // could replace \xe9 and \xff, and the file would no longer be found, so output and files are
    // kept as QByteArray.
    QTest::newRow("a name that is not UTF-8 stays its bytes")
        << QList<QByteArray>{"-o", "o\xe9.pdf", "latin\xe9\xff.jpg"} << int(Mode::Save)
        << QByteArray("o\xe9.pdf") << QList<QByteArray>{"latin\xe9\xff.jpg"};
    // The output read before --help stays in the result; only the mode changes.
    QTest::newRow("help wins over the rest")
        << QList<QByteArray>{"-o", "out.pdf", "--help"} << int(Mode::Help) << QByteArray("out.pdf")
        << QList<QByteArray>{};
}

void TestCommandLine::aPasswordIsTakenForTheDocuments_data()
{
    using Mode = CommandLine::Mode;
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("error");
    QTest::newRow("--password and its value")
        << QList<QByteArray>{"-o", "out.pdf", "--password", "s3cret", "a.pdf"} << int(Mode::Save)
        << QByteArray("s3cret") << QString();
    // Joined by '=', a value may begin with a dash without being taken for an option. The spaces
    // belong to it, as the whole is a single argument.
    QTest::newRow("--password= with spaces and a leading dash")
        << QList<QByteArray>{"--password=-my word", "-o", "out.pdf", "a.pdf"} << int(Mode::Save)
        << QByteArray("-my word") << QString();
    QTest::newRow("--password without its value")
        << QList<QByteArray>{"-o", "out.pdf", "a.pdf", "--password"} << int(Mode::UsageError) << QByteArray()
        << QStringLiteral("--password needs the password");
}

void TestCommandLine::aPasswordIsTakenForTheDocuments()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, mode);
    QFETCH(QByteArray, password);
    QFETCH(QString, error);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.mode), mode);
    QCOMPARE(line.password, password);
    QCOMPARE(line.error, error);
    // Files are compared only for a line that parsed; after a usage error their content is not
    // part of what is tested.
    if (error.isEmpty())
        QCOMPARE(line.files, QList<QByteArray>{"a.pdf"});
}

void TestCommandLine::optionsAndFilesAreTold()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, mode);
    QFETCH(QByteArray, output);
    QFETCH(QList<QByteArray>, files);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.mode), mode);
    QCOMPARE(line.output, output);
    QCOMPARE(line.files, files);
}

void TestCommandLine::anEndingSignalClosesTheWindowAndLeavesNothing_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("SIGTERM, the window empty") << int(SIGTERM) << QStringList{};
    QTest::newRow("SIGTERM, pages not saved") << int(SIGTERM) << QStringList{"a.jpg", "b.png"};
    // notes.txt is refused, which brings up a message box; the signal has to end the program
    // through that box as well.
    QTest::newRow("SIGTERM, a box open") << int(SIGTERM) << QStringList{"notes.txt", "a.jpg"};
    QTest::newRow("SIGHUP, pages not saved") << int(SIGHUP) << QStringList{"a.jpg"};
    QTest::newRow("SIGINT, pages not saved") << int(SIGINT) << QStringList{"a.jpg"};
}

void TestCommandLine::anEndingSignalClosesTheWindowAndLeavesNothing()
{
    QFETCH(int, signal);
    QFETCH(QStringList, files);
    // Declared before the process, these folders outlive it: if a check fails early, the QProcess
    // is destroyed first and kills the program, and only then are its folders deleted.
    const QTemporaryDir temporary;
    const QTemporaryDir settings;
    const QTemporaryDir runtime; // Qt's own would otherwise go into the temporary folder
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    // Keeps the run away from the user's real settings and gives the test a known place to read
    // them back from.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder_->path());
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE), files);
    QVERIFY(program.waitForStarted());
    // Lists the folder afresh at each call, hidden entries included, so it serves both to wait for
    // the session folder and to check at the end that nothing is left.
    const auto entries = [&temporary] {
        return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    // Running once the library's session folder is there; then time for the pictures.
    QTRY_VERIFY_WITH_TIMEOUT(!entries().filter(QStringLiteral("folivane-library-")).isEmpty(), 60000);
    QTest::qWait(1500);
    // The program must still be running here, or an early exit of its own could pass for an answer
    // to the signal.
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), signal);
    // No question is waited for: a box would keep it running.
    QVERIFY(program.waitForFinished(30000));
    // A normal exit shows that the program caught the signal and ended by itself; one killed by it
    // would be reported as CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The shell's convention for a program ended by a signal: 143 for SIGTERM (15), 129 for SIGHUP
    // (1), 130 for SIGINT (2).
    QCOMPARE(program.exitCode(), 128 + signal);
    QCOMPARE(entries(), QStringList());
    // Closed as a close does: its place is remembered.
    QVERIFY(ReadBytes(QDir(settings.path()).filePath("Folivane/Folivane.conf")).contains("WindowPlace"));
}

// An X server that ends (it crashed, the remote session dropped) under the open window,
// with pages in it: the program ends with status 1, never by a signal.
void TestCommandLine::theDisplayGoingAwayEndsTheWindowWithoutACrash()
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString lister = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    if (server.isEmpty() || lister.isEmpty())
        QSKIP("needs Xvfb and xwininfo (the test packages)");
    QProcess display;
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output once it is ready, so no number is fixed here that might already be in use.
    display.start(server, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    QVERIFY(display.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(display.canReadLine(), 20000);
    // The line read is the bare number with a newline: "99\n" becomes ":99".
    const QString name = QLatin1Char(':') + QString::fromLatin1(display.readLine().trimmed());
    const QTemporaryDir temporary;
    const QTemporaryDir settings;
    const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name);
    // Set explicitly, so that in a Wayland session the program still opens on the test's own X
    // server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder_->path());
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"a.jpg", "b.png"});
    QVERIFY(program.waitForStarted());
    // Asks xwininfo for the whole window tree, in the same environment and so on the same server,
    // and looks for the title in quotes. It starts a new process at each call, as the wait below
    // repeats it until the window is there.
    const auto windowShown = [&] {
        QProcess list;
        list.setProcessEnvironment(environment);
        list.start(lister, {"-root", "-tree"});
        return list.waitForFinished(10000) && list.readAllStandardOutput().contains("\"Folivane\"");
    };
    QTRY_VERIFY_WITH_TIMEOUT(windowShown(), 60000);
    QTest::qWait(1000); // its tiles made
    display.terminate();
    // The server must be gone first; only then does the time allowed to the program measure how it
    // takes the loss.
    QVERIFY(display.waitForFinished(20000));
    QVERIFY(program.waitForFinished(30000));
    // The lost connection must lead to an orderly exit: an abort or a segmentation fault would
    // show as CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

FOLIVANE_IMAGING_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
