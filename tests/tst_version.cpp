// The version is written once, in CMake's project(): the installed program, its manual
// page, its AppStream metainfo and its package's changelog all tell that one.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestVersion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theProgramTellsIt();
    void theInstalledDocumentsTellIt_data();
    void theInstalledDocumentsTellIt();

private:
    QTemporaryDir prefix_;
};

namespace {

// Runs a tool to its end; its exit code (-1 when it could not run) and its standard output.
int Run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = process.readAllStandardOutput();
    if (process.exitCode() != 0)
        *output += process.readAllStandardError();
    return process.exitCode();
}

} // namespace

void TestVersion::initTestCase()
{
    QVERIFY(prefix_.isValid());
    QByteArray output;
    QVERIFY2(Run(QStringLiteral(FOLIVANE_CMAKE),
                 {QStringLiteral("--install"), QStringLiteral(FOLIVANE_BUILD_FOLDER),
                  QStringLiteral("--prefix"), prefix_.path()},
                 &output)
                 == 0,
             output.constData());
}

void TestVersion::theProgramTellsIt()
{
    QByteArray output;
    QVERIFY2(Run(prefix_.filePath(QStringLiteral("bin/folivane")), {QStringLiteral("--version")}, &output)
                 == 0,
             output.constData());
    QCOMPARE(output, QByteArray("folivane " FOLIVANE_VERSION "\n"));
}

void TestVersion::theInstalledDocumentsTellIt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("pattern"); // the version is its first group
    QTest::addColumn<QString>("version");
    QTest::newRow("the manual page's header")
        << "share/man/man1/folivane.1.gz"
        << R"re(^\.TH FOLIVANE 1 \S+ "Folivane ([^"]*)")re" << FOLIVANE_VERSION;
    // Debian's own revision follows the program's version.
    QTest::newRow("the package changelog's newest entry")
        << "share/doc/folivane/changelog.Debian.gz"
        << R"re(^folivane \(([^)]*)\) )re" << FOLIVANE_VERSION "-" FOLIVANE_DEBIAN_REVISION;
    // Releases stand newest first.
    QTest::newRow("the metainfo's newest release")
        << "share/metainfo/org.folivane.Folivane.metainfo.xml"
        << R"re(<release\s[^>]*\bversion="([^"]*)")re" << FOLIVANE_VERSION;
}

void TestVersion::theInstalledDocumentsTellIt()
{
    QFETCH(QString, path);
    QFETCH(QString, pattern);
    QFETCH(QString, version);
    const QString file = prefix_.filePath(path);
    QByteArray text;
    if (file.endsWith(QLatin1String(".gz"))) {
        QVERIFY2(Run(QStringLiteral("gzip"), {QStringLiteral("-d"), QStringLiteral("-c"), file}, &text) == 0,
                 text.constData());
    } else {
        QFile plain(file);
        QVERIFY2(plain.open(QIODevice::ReadOnly), qPrintable(file));
        text = plain.readAll();
    }
    const QRegularExpressionMatch match =
        QRegularExpression(pattern, QRegularExpression::MultilineOption).match(QString::fromUtf8(text));
    QVERIFY2(match.hasMatch(), text.left(400).constData());
    QCOMPARE(match.captured(1), version);
}

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
