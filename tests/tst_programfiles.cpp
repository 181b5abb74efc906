// Where the program finds its own files (the licence): beside the running executable,
// whatever the working folder, or in the data folder an installation puts them in.
#include "ModulePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFiles : public QObject {
    Q_OBJECT
private slots:
    void moduleFolderIsTheExecutablesWhateverTheWorkingFolder();
    void looksBesideTheExecutableThenInTheDataFolder_data();
    void looksBesideTheExecutableThenInTheDataFolder();
};

namespace {

bool Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("licence\n") > 0;
}

} // namespace

void TestProgramFiles::moduleFolderIsTheExecutablesWhateverTheWorkingFolder()
{
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString folder = platform::ModuleFolder();
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(executable).path());
}

void TestProgramFiles::looksBesideTheExecutableThenInTheDataFolder_data()
{
    QTest::addColumn<bool>("besideTheExecutable");
    QTest::addColumn<bool>("inTheDataFolder");
    QTest::addColumn<QString>("expected");
    // A build folder or an unpacked copy keeps the file beside the executable.
    QTest::newRow("a file beside the executable is taken even when installed as well")
        << true << true << "bin/License.txt";
    QTest::newRow("an installed program finds it in its data folder")
        << false << true << "share/folivane/License.txt";
    // Opening the missing file then fails quietly, as a missing file should.
    QTest::newRow("a missing file is looked for beside the executable")
        << false << false << "bin/License.txt";
}

void TestProgramFiles::looksBesideTheExecutableThenInTheDataFolder()
{
    QFETCH(bool, besideTheExecutable);
    QFETCH(bool, inTheDataFolder);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    if (besideTheExecutable)
        QVERIFY(Touch(prefix.filePath(QStringLiteral("bin/License.txt"))));
    if (inTheDataFolder)
        QVERIFY(Touch(prefix.filePath(QStringLiteral("share/folivane/License.txt"))));

    const QString found = platform::ProgramFilePath(prefix.filePath(QStringLiteral("bin")),
                                                    QStringLiteral("../share/folivane"),
                                                    QStringLiteral("License.txt"));
    QCOMPARE(found, prefix.filePath(expected));
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
