// `folivane -o OUT FILE...`, the save without a window, as a script runs it: what it
// says on standard error and what it writes.
#include "ImagingTestMain.h"
#include "PdfPages.h"
#include "Pictures.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLineSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void picturesLeftOutAreSummedUpOnce_data();
    void picturesLeftOutAreSummedUpOnce();
    void numberedFilesAreReplacedWithoutAQuestion();

private:
    // Runs the program with the arguments; gives its exit status and standard error.
    int Run(const QStringList& arguments, QString& told);
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestCommandLineSave::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(WriteCanvas(Path("red.png"), 40, 30, "red"));
    QVERIFY(WriteCanvas(Path("blue.png"), 30, 60, "blue"));
}

int TestCommandLineSave::Run(const QStringList& arguments, QString& told)
{
    QProcess program;
    program.setProgram(QStringLiteral(FOLIVANE_EXECUTABLE));
    program.setArguments(arguments);
    program.start();
    if (!program.waitForFinished(120000))
        return -1;
    told = QString::fromLocal8Bit(program.readAllStandardError());
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

void TestCommandLineSave::picturesLeftOutAreSummedUpOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << "album.pdf";
    QTest::newRow("TIFF") << "album.tif";
}

void TestCommandLineSave::picturesLeftOutAreSummedUpOnce()
{
    QFETCH(QString, name);
    QString told;
    const int status = Run({"-o", Path(name), Path("red.png"), Path("gone.jpg"), Path("blue.png")}, told);
    QCOMPARE(status, 1);
    const QStringList lines = told.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("folivane: ") && lines[0].contains(Path("gone.jpg")), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("folivane: Pages saved to %1: 2. Left out: gone.jpg").arg(name));
    if (name.endsWith(".pdf")) {
        QCOMPARE(PdfPageCount(Path(name)), 2);
    } else {
        QVERIFY(LibraryReads(QFile::encodeName(Path(name))));
    }
}

void TestCommandLineSave::numberedFilesAreReplacedWithoutAQuestion()
{
    QFile mine(Path("copy-1.png"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("the user's own file\n");
    mine.close();
    QString told;
    QCOMPARE(Run({"-o", Path("copy.png"), Path("red.png"), Path("blue.png")}, told), 0);
    QCOMPARE(told, QString());
    QCOMPARE(QImage(Path("copy-0.png")).size(), QSize(40, 30));
    QCOMPARE(QImage(Path("copy-1.png")).size(), QSize(30, 60));
}

FOLIVANE_IMAGING_TEST_MAIN(TestCommandLineSave)
#include "tst_commandlinesave.moc"
