// The Debian package: `cpack -G DEB` makes, in a folder of the test's own, one .deb that
// holds what a desktop needs to list and start the program, names the libraries it
// needs, recommends Inkscape for EMF drawings and Qt's translations for its dialogs, and
// passes lintian without an error.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Builds the package once and then reads it from several sides. Qt Test calls initTestCase first;
// it runs cpack, leaves the path of the .deb in package_ and the installed paths in contents_, and
// when it fails the other tests do not run. The path rows look in contents_, the tests of control
// fields ask dpkg-deb through Field, and the last test hands the whole file to lintian. The
// package lies in folder_, so it lasts as long as the test object.
class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsTheInstalledProgram_data();
    void holdsTheInstalledProgram();
    void namesTheLibrariesItNeeds_data();
    void namesTheLibrariesItNeeds();
    void asksForAnImagingLibraryThatWritesPdf();
    void recommendsInkscapeForEmf();
    void describesItselfAsDebianAsks();
    void lintianFindsNoError();

private:
    QByteArray Field(const QString& name) const;

    QTemporaryDir folder_;
    QString package_;
    QStringList contents_;
};

namespace {

// Runs a tool to its end; its exit code (-1 when it could not run) and its output.
int Run(const QString& program, const QStringList& arguments, QByteArray* output, const QString& folder = {})
{
    QProcess process;
    // The two streams are read apart and joined below, standard output first, so error text cannot
    // land in the middle of a listing that a caller parses.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // The wait is in milliseconds: 280 seconds, which is below Qt Test's default limit of five
    // minutes for a test function. It also fails when the program could not start. On -1 the
    // caller's output keeps what it held before.
    if (!process.waitForFinished(280000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = process.readAllStandardOutput() + process.readAllStandardError();
    return process.exitCode();
}

} // namespace

void TestPackage::initTestCase()
{
    QVERIFY(folder_.isValid());
    QByteArray output;
    // The folder is given both as cpack's output folder and as its working folder, so relative
    // paths land there too.
    const int made = Run(QStringLiteral(FOLIVANE_CPACK),
                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                          QStringLiteral(FOLIVANE_CPACK_CONFIG), QStringLiteral("-B"), folder_.path()},
                         &output, folder_.path());
    QVERIFY2(made == 0, output.constData());
    const QStringList packages =
        QDir(folder_.path()).entryList({QStringLiteral("folivane_*.deb")}, QDir::Files);
    // Exactly one match is required, as everything after this reads packages.first(). A name such
    // as "folivane-extra_1.deb" would not be counted, for the pattern wants the underscore right
    // after the program's name.
    QCOMPARE(packages.size(), 1);
    package_ = folder_.filePath(packages.first());
    // The name apt and the README expect: package, version with its revision, architecture.
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^folivane_%1-[0-9]+_[a-z0-9]+\\.deb$").arg(QStringLiteral(FOLIVANE_VERSION)))
                 .match(packages.first())
                 .hasMatch(),
             qPrintable(packages.first()));

    QVERIFY2(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), package_}, &output) == 0,
             output.constData());
    // A line of the listing has six fields: mode, owner, size, date, time and path. simplified()
    // folds the padding between them into single spaces, as split would otherwise give empty
    // fields. The empty piece after the last newline has one field and is passed over.
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6)
            contents_ << QString::fromUtf8(fields.last()).remove(0, 1); // "./usr/..." to "/usr/..."
    }
}

// With one field named, dpkg-deb prints the value without the name, and trimming its final newline
// lets callers compare it exactly. A failed run and a missing field both give an empty array.
QByteArray TestPackage::Field(const QString& name) const
{
    QByteArray output;
    return Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package_, name}, &output) == 0
               ? output.trimmed()
               : QByteArray();
}

void TestPackage::holdsTheInstalledProgram_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the executable") << "/usr/bin/folivane";
    QTest::newRow("the PDF page drawer") << "/usr/libexec/folivane/folivane-pdfpage";
    QTest::newRow("the desktop entry") << "/usr/share/applications/org.folivane.Folivane.desktop";
    QTest::newRow("the icon to scale") << "/usr/share/icons/hicolor/scalable/apps/folivane.svg";
    // %1 is filled in twice, so 16 gives ".../hicolor/16x16/apps/folivane.png". Each size is a row
    // of its own, and one missing icon does not hide another.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("the icon at %d pixels", size)
            << QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/folivane.png").arg(size);
    QTest::newRow("the AppStream metainfo") << "/usr/share/metainfo/org.folivane.Folivane.metainfo.xml";
    QTest::newRow("the licence the help window opens") << "/usr/share/folivane/License.txt";
    QTest::newRow("the copyright") << "/usr/share/doc/folivane/copyright";
    QTest::newRow("the changelog") << "/usr/share/doc/folivane/changelog.Debian.gz";
    QTest::newRow("the manual page") << "/usr/share/man/man1/folivane.1.gz";
}

void TestPackage::holdsTheInstalledProgram()
{
    QFETCH(QString, path);
    // The whole path must match. On failure the full listing is printed, which shows where the
    // file went instead.
    QVERIFY2(contents_.contains(path), qPrintable(contents_.join('\n')));
}

void TestPackage::namesTheLibrariesItNeeds_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("Qt Widgets") << "libqt6widgets6";
    QTest::newRow("Qt Gui") << "libqt6gui6";
    QTest::newRow("Qt Core") << "libqt6core6";
    QTest::newRow("MagickWand") << "libmagickwand-6.q16-6";
    QTest::newRow("qpdf") << "libqpdf29";
    QTest::newRow("libheif") << "libheif1";
    // Not a library, but the font the windows are laid out for.
    QTest::newRow("Liberation Sans") << "fonts-liberation2";
}

void TestPackage::namesTheLibrariesItNeeds()
{
    QFETCH(QString, library);
    const QByteArray depends = Field(QStringLiteral("Depends"));
    const QStringList names = QString::fromUtf8(depends).split(
        QRegularExpression(QStringLiteral("\\s*[,|]\\s*")));
    QVERIFY2(
        std::any_of(names.begin(), names.end(),
                    [&](const QString& name) { return name.section(QLatin1Char(' '), 0, 0) == library; }),
        depends.constData());
}

void TestPackage::asksForAnImagingLibraryThatWritesPdf()
{
    // Older builds of Debian 12's library ignore the program's leave to write PDFs.
    const QByteArray depends = Field(QStringLiteral("Depends"));
    // Name, relation and version are searched for as one piece of text, so a change of the bound
    // in the packaging has to be made here too.
    QVERIFY2(depends.contains("libmagickcore-6.q16-6 (>= 8:6.9.11.60+dfsg-1.6+deb12u16)"),
             depends.constData());
}

void TestPackage::recommendsInkscapeForEmf()
{
    // The order and the comma count as well, since the whole field is compared.
    QCOMPARE(Field(QStringLiteral("Recommends")), QByteArray("inkscape, qt6-translations-l10n"));
    QVERIFY(!Field(QStringLiteral("Depends")).contains("inkscape"));
    QVERIFY(!Field(QStringLiteral("Depends")).contains("qt6-translations"));
}

void TestPackage::describesItselfAsDebianAsks()
{
    QCOMPARE(Field(QStringLiteral("Package")), QByteArray("folivane"));
    QCOMPARE(Field(QStringLiteral("Section")), QByteArray("graphics"));
    QVERIFY(Field(QStringLiteral("Maintainer")).contains('@'));
    const QList<QByteArray> description = Field(QStringLiteral("Description")).split('\n');
    // The first line is the short description; at least two lines of the long one must follow it.
    QVERIFY(description.size() > 2);
    QCOMPARE(description.first(), QByteArray("turn pictures into one multi-page PDF document"));
}

void TestPackage::lintianFindsNoError()
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    // Without lintian on the PATH the test counts as skipped, not as failed.
    if (lintian.isEmpty())
        QSKIP("lintian is not installed");
    QByteArray output;
    const int exitCode = Run(lintian, {package_}, &output);
    QVERIFY2(exitCode == 0, output.constData());
    // An error line starts with "E: ". The first line has no newline before it, hence the second
    // check. Warnings, which start with "W: ", do not match.
    QVERIFY2(!output.contains("\nE: ") && !output.startsWith("E: "), output.constData());
}

// Nothing here opens a window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
