// A source PDF's file read through a window held in memory must read as qpdf's own file
// input reads it: the same bytes, positions and line ends for any sequence of reads and
// seeks, whatever the file holds.
#include "SourceFileInput.h"

#include <qpdf/FileInputSource.hh>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <string>

class TestSourceFileInput : public QObject {
    Q_OBJECT
private slots:
    void readsAsQpdfsOwnFileInput_data();
    void readsAsQpdfsOwnFileInput();
    void readsTheSameHeldOpenOrNot();

private:
    QTemporaryDir dir_;
};

namespace {

// What a step did, as text, so that both inputs' steps compare at once; a seek before
// the file's start must fail in both.
QString Step(InputSource& input, quint32 kind, qint64 at, int length);

QString TriedStep(InputSource& input, quint32 kind, qint64 at, int length)
{
    try {
        return Step(input, kind, at, length);
    } catch (const std::runtime_error&) {
        return QStringLiteral("refused");
    }
}

QString Step(InputSource& input, quint32 kind, qint64 at, int length)
{
    switch (kind % 6) {
    case 0:
        input.seek(at, SEEK_SET);
        break;
    case 1:
        input.seek(-at % 300, SEEK_END);
        break;
    case 2:
        input.seek(at % 200 - 100, SEEK_CUR);
        break;
    case 3: {
        std::string read(size_t(length), '\0');
        const size_t got = input.read(read.data(), read.size());
        return QStringLiteral("read %1 at %2: %3")
            .arg(got)
            .arg(input.getLastOffset())
            .arg(QString::fromLatin1(QByteArray(read.data(), qsizetype(got)).toHex()));
    }
    case 4: {
        const qpdf_offset_t end = input.findAndSkipNextEOL();
        return QStringLiteral("line end %1, then %2").arg(end).arg(input.tell());
    }
    case 5: {
        char byte = 0;
        if (input.read(&byte, 1) == 1)
            input.unreadCh(byte);
        return QStringLiteral("byte %1").arg(int(byte));
    }
    }
    return QStringLiteral("at %1").arg(input.tell());
}

} // namespace

void TestSourceFileInput::readsAsQpdfsOwnFileInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("direct"); // read without the window, as after the document's parse
    QTest::newRow("an empty file") << QByteArray() << false;
    QTest::newRow("one byte") << QByteArray("x") << false;
    QTest::newRow("lines ending in every way")
        << QByteArray("%PDF-1.4\r\n1 0 obj\r<< >>\nendobj\n\n\r\r\nxref\n0 1\r\n0000000000 65535 f \r\n"
                      "trailer\n<< /Size 1 >>\nstartxref\n9\n%%EOF")
        << false;
    QByteArray large;
    QRandomGenerator random(7);
    for (int i = 0; i < 300 * 1024; ++i) {
        const quint32 value = random.bounded(40u);
        large += value == 0 ? '\n' : value == 1 ? '\r' : char('a' + value % 26);
    }
    QTest::newRow("more than several windows of lines") << large << false;
    QTest::newRow("more than several windows of lines, read directly") << large << true;
    QTest::newRow("no line end at all") << QByteArray(100 * 1024, 'z') << false;
}

void TestSourceFileInput::readsAsQpdfsOwnFileInput()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, direct);
    const QString path = dir_.filePath(QStringLiteral("input%1").arg(QTest::currentDataTag()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const std::string name = QFile::encodeName(path).toStdString();
    FileInputSource theirs(name.c_str());
    SourceFileInput ours(name);
    if (direct)
        ours.ReadDirectly();
    QRandomGenerator random(11);
    const qint64 span = content.size() + 100;
    for (int step = 0; step < 4000; ++step) {
        const quint32 kind = random.generate();
        const qint64 at = qint64(random.bounded(quint32(span)));
        // Short reads mostly, as the tokenizer makes them, and some beyond a window.
        const int length = random.bounded(10u) == 0 ? int(random.bounded(80000u)) : int(random.bounded(200u));
        const QString expected = TriedStep(theirs, kind, at, length);
        QCOMPARE(TriedStep(ours, kind, at, length), expected);
        QCOMPARE(ours.tell(), theirs.tell());
    }
}

void TestSourceFileInput::readsTheSameHeldOpenOrNot()
{
    // Held open or not, the file reads the same; one that is gone is an error.
    const QString path = dir_.filePath(QStringLiteral("gone.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%%EOF\n");
    file.close();
    SourceFileInput closed(QFile::encodeName(path).toStdString());
    SourceFileInput held(QFile::encodeName(path).toStdString());
    held.StayOpen();
    for (SourceFileInput* input : {&closed, &held}) {
        input->seek(-6, SEEK_END);
        char end[7] = {};
        QCOMPARE(input->read(end, 6), size_t(6));
        QCOMPARE(QByteArray(end), QByteArray("%%EOF\n"));
    }
    QVERIFY(QFile::remove(path));
    closed.seek(0, SEEK_SET);
    held.seek(0, SEEK_SET);
    char first[9] = {};
    // The window still holds the file's start; past it the file must be read again.
    QCOMPARE(held.read(first, 8), size_t(8));
    closed.seek(100000, SEEK_SET);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, closed.read(first, 1));
}

QTEST_GUILESS_MAIN(TestSourceFileInput)
#include "tst_sourcefileinput.moc"
