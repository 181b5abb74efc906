// Replacing a file through a temporary one: whatever the writer does, what stood at the
// target is either replaced whole or left exactly as it was, and nothing is left behind.
#include "ModalBoxes.h"
#include "WriteThenRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Checks WriteThenRename from the outside: each test builds a target path in a temporary folder,
// hands the call a writer, and then looks at the result, the bytes on disk and the names left in
// the folder. The _data functions feed rows to the test of the same name. Where a message box
// matters, the call runs inside AnswerBoxesDuring, which gives back the boxes seen, so an
// unexpected box fails the test as much as a missing one.
class TestWriteThenRename : public QObject {
    Q_OBJECT
private slots:
    void init();
    void writerGetsAFreshFileBesideTheTarget_data();
    void writerGetsAFreshFileBesideTheTarget();
    void successPutsTheNewFileInPlace_data();
    void successPutsTheNewFileInPlace();
    void failedWriteLeavesTheTargetAsItWas_data();
    void failedWriteLeavesTheTargetAsItWas();
    void permissionsAreThoseTheFileWouldHaveHad();
    void aLinkStaysALinkAndItsFileIsReplaced();
    void aTargetThatCannotBeReplacedIsReported();
    void aReadOnlyTargetIsNotReplaced();

private:
    QString Path(const QString& name) const { return folder_->filePath(name); }
    QStringList Entries(const QString& folder) const
    {
        // Hidden entries are listed too, so a leftover whose name starts with a point cannot slip
        // past the checks.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

namespace {

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one, so the tests compare with bytes
    // that are not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A writer that puts the bytes in the file it is given and reports the outcome.
std::function<bool(const QByteArray&)> Writer(const QByteArray& bytes, bool succeeds)
{
    return [bytes, succeeds](const QByteArray& path) {
        // The bytes go in before `succeeds` is looked at, so a writer told to fail still leaves a
        // partly written file to clear up.
        return WriteBytes(QFile::decodeName(path), bytes) && succeeds;
    };
}

} // namespace

void TestWriteThenRename::init()
{
    // Qt Test calls this before each test row; the new folder takes the old one's place, and the
    // old one is deleted with its contents.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void TestWriteThenRename::writerGetsAFreshFileBesideTheTarget_data()
{
    QTest::addColumn<QString>("name");
    // The imaging library takes the format from the extension, so it must survive.
    QTest::newRow("a PDF name keeps .pdf") << "20261218_doc.pdf";
    QTest::newRow("a TIFF name keeps .tif") << "scan.tif";
    QTest::newRow("only the last point starts the extension") << "archive.tar.pdf";
    QTest::newRow("a name without extension gets none") << "document";
}

void TestWriteThenRename::writerGetsAFreshFileBesideTheTarget()
{
    QFETCH(QString, name);
    const QString target = Path(name);
    QString handed;
    bool existedEmpty = false;
    const bool written = WriteThenRename(Encoded(target), [&](const QByteArray& path) {
        // Kept past the call: the checks below need only the name, not the file, which by then has
        // been renamed.
        handed = QFile::decodeName(path);
        // Created already, so no one else can take the name meanwhile.
        existedEmpty = QFileInfo(handed).isFile() && QFileInfo(handed).size() == 0;
        return WriteBytes(handed, "new");
    });
    QVERIFY(written);
    QVERIFY(existedEmpty);
    QVERIFY(handed != target);
    // A rename can replace the target in one step only within one file system, hence the same
    // folder.
    QCOMPARE(QFileInfo(handed).absolutePath(), QFileInfo(target).absolutePath());
    QCOMPARE(QFileInfo(handed).suffix(), QFileInfo(target).suffix());
    // Catches a temporary name that brings a point of its own: archive.tar.pdf must keep 2 and
    // document 0, where one added point would give it an extension.
    QCOMPARE(QFileInfo(handed).fileName().count(u'.'), name.count(u'.'));
}

void TestWriteThenRename::successPutsTheNewFileInPlace_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a new file appears") << false;
    QTest::newRow("an existing file is replaced") << true;
}

void TestWriteThenRename::successPutsTheNewFileInPlace()
{
    QFETCH(bool, targetExists);
    const QString target = Path("doc.pdf");
    if (targetExists)
        QVERIFY(WriteBytes(target, "old contents, longer than the new ones"));
    QList<SeenBox> boxes;
    // A QVERIFY that fails in here leaves only the lambda, so the checks after it still run.
    boxes = AnswerBoxesDuring([&] { QVERIFY(WriteThenRename(Encoded(target), Writer("new", true))); });
    QVERIFY(boxes.isEmpty());
    // The old text was longer, so writing over it in place without truncating would leave its tail
    // here.
    QCOMPARE(ReadBytes(target), QByteArray("new"));
    QCOMPARE(Entries(folder_->path()), QStringList{"doc.pdf"});
}

void TestWriteThenRename::failedWriteLeavesTheTargetAsItWas_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("no file appears where there was none") << false;
    QTest::newRow("an existing file keeps every byte") << true;
}

void TestWriteThenRename::failedWriteLeavesTheTargetAsItWas()
{
    QFETCH(bool, targetExists);
    const QString target = Path("doc.pdf");
    const QByteArray old("what the user had");
    if (targetExists)
        QVERIFY(WriteBytes(target, old));
    // The writer got half-way and then failed; it reports that itself.
    QList<SeenBox> boxes =
        AnswerBoxesDuring([&] { QVERIFY(!WriteThenRename(Encoded(target), Writer("half", false))); });
    QVERIFY(boxes.isEmpty());
    if (targetExists) {
        QCOMPARE(ReadBytes(target), old);
        QCOMPARE(Entries(folder_->path()), QStringList{"doc.pdf"});
    } else {
        QCOMPARE(Entries(folder_->path()), QStringList{});
    }
}

void TestWriteThenRename::permissionsAreThoseTheFileWouldHaveHad()
{
    // With this mask a newly created file ordinarily gets 0666 & ~027 = 0640, which tells it apart
    // from the 0600 that mkstemp gives.
    const mode_t previous = umask(027);
    const QString fresh = Path("fresh.pdf");
    const bool freshWritten = WriteThenRename(Encoded(fresh), Writer("new", true));
    const QString kept = Path("kept.pdf");
    QVERIFY(WriteBytes(kept, "old"));
    // chmod does not heed the mask. 0604 has a bit that 027 takes away (0604 & ~027 = 0600), so
    // finding it afterwards shows that the mode came from the old file.
    QVERIFY(chmod(QFile::encodeName(kept).constData(), 0604) == 0);
    const bool keptWritten = WriteThenRename(Encoded(kept), Writer("new", true));
    umask(previous);

    QVERIFY(freshWritten && keptWritten);
    struct stat status {};
    QCOMPARE(stat(QFile::encodeName(fresh).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(stat(QFile::encodeName(kept).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0604));
}

void TestWriteThenRename::aLinkStaysALinkAndItsFileIsReplaced()
{
    QVERIFY(QDir(folder_->path()).mkpath("real"));
    QVERIFY(QDir(folder_->path()).mkpath("links"));
    const QString real = Path("real/doc.pdf");
    const QString link = Path("links/doc.pdf");
    QVERIFY(WriteBytes(real, "old"));
    QVERIFY(QFile::link(real, link));

    QVERIFY(WriteThenRename(Encoded(link), Writer("new", true)));
    // A rename onto the link's own name would put a plain file here and leave real/doc.pdf with
    // its old bytes.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(real), QByteArray("new"));
    QCOMPARE(Entries(Path("real")), QStringList{"doc.pdf"});
    QCOMPARE(Entries(Path("links")), QStringList{"doc.pdf"});
}

void TestWriteThenRename::aTargetThatCannotBeReplacedIsReported()
{
    // A folder of that name, with something in it, cannot give way to a file.
    const QString target = Path("doc.pdf");
    QVERIFY(QDir(folder_->path()).mkpath("doc.pdf"));
    QVERIFY(WriteBytes(Path("doc.pdf/inside.txt"), "kept"));

    bool written = true;
    const QList<SeenBox> boxes =
        AnswerBoxesDuring([&] { written = WriteThenRename(Encoded(target), Writer("new", true)); });
    QVERIFY(!written);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("Error"));
    QVERIFY2(boxes.first().text.contains(target), qPrintable(boxes.first().text));
    QCOMPARE(ReadBytes(Path("doc.pdf/inside.txt")), QByteArray("kept"));
    QCOMPARE(Entries(folder_->path()), QStringList{"doc.pdf"});
}

void TestWriteThenRename::aReadOnlyTargetIsNotReplaced()
{
    if (geteuid() == 0)
        QSKIP("the superuser may write any file, so nothing is read-only to this test");
    const QString target = Path("doc.pdf");
    QVERIFY(WriteBytes(target, "protected"));
    // Renaming over a file asks for write permission on its folder, not on the file, so the system
    // alone would let this through; the refusal has to come from WriteThenRename.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
    bool written = true;
    const QList<SeenBox> boxes =
        AnswerBoxesDuring([&] { written = WriteThenRename(Encoded(target), Writer("new", true)); });
    QVERIFY(!written);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.contains(target), qPrintable(boxes.first().text));
    QCOMPARE(ReadBytes(target), QByteArray("protected"));
    QCOMPARE(Entries(folder_->path()), QStringList{"doc.pdf"});
}

// Supplies main with the application object and runs the slots; the include after it is needed
// because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWriteThenRename)
#include "tst_writethenrename.moc"
