// The installed program: an install into a fresh prefix holds what a desktop needs to list
// and start it (executable, desktop entry, icons, metainfo) and the licence where the
// program looks for it; the build folder carries the licence beside the executable too.
#include "FileBytes.h"
#include "FileNames.h"
#include "ModulePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void buildFolderHasTheLicenseBesideTheExecutable();
    void installsTheExecutableAndTheLicense();
    void installsTheIconAtEverySize_data();
    void installsTheIconAtEverySize();
    void desktopEntryStartsTheProgramWithItsIcon();
    void desktopEntryOffersEveryAcceptedPicture();
    void desktopEntryIsValid();
    void metainfoIsValidAndNamesTheDesktopEntry();

private:
    QString Installed(const QString& relative) const { return prefix_.filePath(relative); }

    QTemporaryDir prefix_;
};

namespace {

const QString kDesktopEntry = QStringLiteral("share/applications/org.folivane.Folivane.desktop");
const QString kMetainfo = QStringLiteral("share/metainfo/org.folivane.Folivane.metainfo.xml");

// Runs a tool to its end; returns its exit code, or -1 when it could not run.
int Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitCode();
}

QString DesktopEntryValue(const QByteArray& entry, const QByteArray& key)
{
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return QString();
}

} // namespace

void TestInstall::initTestCase()
{
    QVERIFY(prefix_.isValid());
    QByteArray output;
    const int exitCode = Run(QStringLiteral(FOLIVANE_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(FOLIVANE_BUILD_FOLDER),
                              QStringLiteral("--prefix"), prefix_.path()},
                             &output);
    QVERIFY2(exitCode == 0, output.constData());
}

void TestInstall::buildFolderHasTheLicenseBesideTheExecutable()
{
    const QString executable = QStringLiteral(FOLIVANE_EXECUTABLE);
    const QString beside = QFileInfo(executable).dir().filePath(QStringLiteral("License.txt"));
    QCOMPARE(ReadBytes(beside), ReadBytes(QStringLiteral(FOLIVANE_LICENSE_SOURCE)));
    QCOMPARE(platform::ProgramFilePath(QFileInfo(executable).path(), platform::InstalledDataFolder(),
                                       QStringLiteral("License.txt")),
             beside);
}

void TestInstall::installsTheExecutableAndTheLicense()
{
    const QFileInfo executable(Installed(QStringLiteral("bin/folivane")));
    QVERIFY(executable.isFile());
    QVERIFY(executable.isExecutable());
    // The PDF page drawer, where the program looks for it.
    QVERIFY(QFileInfo(executable.path() + QStringLiteral("/../libexec/folivane/folivane-pdfpage"))
                .isExecutable());

    // The installed program finds its licence from its own folder.
    const QString licence = platform::ProgramFilePath(executable.path(), platform::InstalledDataFolder(),
                                                      QStringLiteral("License.txt"));
    QCOMPARE(QFileInfo(licence).canonicalFilePath(),
             QFileInfo(Installed(QStringLiteral("share/folivane/License.txt"))).canonicalFilePath());
    const QByteArray text = ReadBytes(licence);
    QVERIFY(text.startsWith("MIT License"));
    QVERIFY(text.contains("Copyright (c) 2026 The Folivane project"));
}

void TestInstall::installsTheIconAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("the icon at %d pixels", size) << size;
}

void TestInstall::installsTheIconAtEverySize()
{
    QFETCH(int, size);
    const QImage icon(Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/folivane.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    // A drawn picture, not an empty square: its corner is clear and its middle is not.
    QCOMPARE(icon.pixelColor(0, size - 1).alpha(), 0);
    QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
}

void TestInstall::desktopEntryStartsTheProgramWithItsIcon()
{
    const QByteArray entry = ReadBytes(Installed(kDesktopEntry));
    QVERIFY(!entry.isEmpty());
    // "Open with Folivane" hands the program the chosen files, which become its pages.
    QCOMPARE(DesktopEntryValue(entry, "Exec"), QStringLiteral("folivane %F"));
    QVERIFY(QFileInfo(Installed(QStringLiteral("bin/folivane"))).isExecutable());
    const QString icon = DesktopEntryValue(entry, "Icon");
    QVERIFY(QFileInfo::exists(Installed(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
    QVERIFY(
        QFileInfo::exists(Installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    QCOMPARE(DesktopEntryValue(entry, "Name"), QStringLiteral("Folivane"));
    QCOMPARE(DesktopEntryValue(entry, "Type"), QStringLiteral("Application"));
    // On X11 a shell matches the windows' class, which is the program's file name (it sets
    // no application name of its own), to the entry.
    QCOMPARE(DesktopEntryValue(entry, "StartupWMClass"),
             QFileInfo(QStringLiteral(FOLIVANE_EXECUTABLE)).fileName());
}

void TestInstall::desktopEntryOffersEveryAcceptedPicture()
{
    // The system's own table of file names to types, as a file manager reads it.
    const QByteArray globs = ReadBytes(QStringLiteral("/usr/share/mime/globs2"));
    QVERIFY2(!globs.isEmpty(), "shared-mime-info's globs2 is missing");
    const QStringList offered = DesktopEntryValue(ReadBytes(Installed(kDesktopEntry)), "MimeType")
                                    .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QByteArray& extension : AcceptedExtensions()) {
        QStringList types;
        for (const QByteArray& line : globs.split('\n')) {
            const QList<QByteArray> fields = line.split(':'); // weight:type:glob
            if (fields.size() >= 3 && fields[2].toLower() == "*" + extension)
                types << QString::fromLatin1(fields[1]);
        }
        QVERIFY2(!types.isEmpty(), extension.constData());
        QVERIFY2(std::any_of(types.begin(), types.end(),
                             [&](const QString& type) { return offered.contains(type); }),
                 qPrintable(QStringLiteral("%1 (%2) is not offered")
                                .arg(QString::fromLatin1(extension), types.join(' '))));
    }
}

void TestInstall::desktopEntryIsValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QByteArray output;
    QCOMPARE(Run(validator, {Installed(kDesktopEntry)}, &output), 0);
    // Clean means no warnings and no hints either.
    QCOMPARE(output, QByteArray());
}

void TestInstall::metainfoIsValidAndNamesTheDesktopEntry()
{
    const QByteArray metainfo = ReadBytes(Installed(kMetainfo));
    QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">org.folivane.Folivane.desktop</launchable>"));
    QVERIFY(metainfo.contains("<project_license>MIT</project_license>"));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed");
    QByteArray output;
    const int exitCode = Run(
        validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), Installed(kMetainfo)}, &output);
    QVERIFY2(exitCode == 0, output.constData());
    QVERIFY2(!output.contains("W:") && !output.contains("E:"), output.constData());
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
