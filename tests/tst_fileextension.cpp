// Which dropped names become pages: the extension decides, by name alone, whatever
// its case.
#include "FileNames.h"
#include "SameText.h"

#include <QTest>

// Checks, row by row, how ExtractFileExt cuts the extension off a path, which paths IsAcceptedName
// lets through and how SameText compares two strings. Qt Test finds the private slots through the
// meta-object, calls each slot ending in _data first to build a table, then runs the slot of the
// same name once per row. The columns are the only link between the two halves, so the rows share
// no other state and their order does not matter.
class TestFileExtension : public QObject {
    Q_OBJECT
private slots:
    void extensionIsTheTextFromTheLastDot_data();
    void extensionIsTheTextFromTheLastDot();
    void acceptedNames_data();
    void acceptedNames();
    void sameTextIgnoresCaseOnly_data();
    void sameTextIgnoresCaseOnly();
};

void TestFileExtension::extensionIsTheTextFromTheLastDot_data()
{
    // QFETCH looks a column up by the name of its variable and checks its type, so these strings
    // and types must match the fetches in the test slot.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("extension");
    QTest::newRow("a picture in a folder gives its extension")
        << QByteArray("/home/ann/a.jpg") << QByteArray(".jpg");
    QTest::newRow("only the last dot counts") << QByteArray("/home/ann/a.jpg.txt") << QByteArray(".txt");
    QTest::newRow("a name ending in a dot gives the dot alone")
        << QByteArray("/home/ann/name.") << QByteArray(".");
    QTest::newRow("a name without a dot gives nothing") << QByteArray("/home/ann/readme") << QByteArray();
    // The slash after the last dot stops the search: in release.2/readme the dot belongs to the
    // folder, so the result is empty rather than .2/readme.
    QTest::newRow("a dot in a folder name only gives nothing")
        << QByteArray("/home/ann/release.2/readme") << QByteArray();
    QTest::newRow("a whole name .png is its own extension")
        << QByteArray("/home/ann/.png") << QByteArray(".png");
    // The C++ escape stands for one backslash, so the path ends in a.png\b and the expected
    // extension is empty, not .png\b.
    QTest::newRow("a backslash after the dot ends the search")
        << QByteArray("/home/ann/a.png\\b") << QByteArray();
    QTest::newRow("a colon after the dot ends the search") << QByteArray("/home/ann/a.png:b") << QByteArray();
    QTest::newRow("the case is kept") << QByteArray("/home/ann/A.Jpeg") << QByteArray(".Jpeg");
    // UTF-8 continuation bytes are never taken for a delimiter.
    QTest::newRow("non-ASCII letters before the dot are passed over")
        << QByteArray("/home/ann/Gr\xc3\xbc\xc3\x9f"
                      "e.png")
        << QByteArray(".png");
    QTest::newRow("an empty path gives nothing") << QByteArray() << QByteArray();
}

void TestFileExtension::extensionIsTheTextFromTheLastDot()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, extension);
    // QByteArray equality treats null and empty alike, so the rows expecting QByteArray() pass for
    // either kind of empty result.
    QCOMPARE(ExtractFileExt(path), extension);
}

void TestFileExtension::acceptedNames_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("accepted");
    for (const char* extension :
         {".jpg", ".jpeg", ".gif", ".bmp", ".png", ".tiff", ".tif", ".tga", ".emf", ".pbm", ".pcx", ".pgm",
          ".ppm", ".dib", ".heic", ".heif", ".webp", ".avif"}) {
        // The plus binds tighter than the stream operator, so the path is joined first, as in
        // /p/picture.jpg, and then stored with true. addRow formats the row name, giving each
        // extension its own entry in the test output.
        QTest::addRow("%s is accepted", extension) << QByteArray("/p/picture") + extension << true;
    }
    QTest::newRow(".JPG in capitals is accepted") << QByteArray("/p/IMG_0001.JPG") << true;
    QTest::newRow(".Jpeg in mixed case is accepted") << QByteArray("/p/a.Jpeg") << true;
    QTest::newRow(".TIFF in capitals is accepted") << QByteArray("/p/scan.TIFF") << true;
    QTest::newRow("a whole name .png is accepted") << QByteArray("/p/.png") << true;
    // The file is not opened: acceptance depends on the name alone.
    QTest::newRow("a name of a file that does not exist is accepted")
        << QByteArray("/no/such/folder/a.png") << true;
    QTest::newRow(".txt is rejected") << QByteArray("/p/notes.txt") << false;
    QTest::newRow("a.jpg.txt is rejected") << QByteArray("/p/a.jpg.txt") << false;
    QTest::newRow(".jpe is rejected") << QByteArray("/p/a.jpe") << false;
    QTest::newRow(".HEIC from a phone in capitals is accepted") << QByteArray("/p/IMG_0002.HEIC") << true;
    QTest::newRow(".WebP in mixed case is accepted") << QByteArray("/p/a.WebP") << true;
    QTest::newRow(".svg is rejected") << QByteArray("/p/a.svg") << false;
    // The extension here is .png plus a space, which matches no accepted one; trimming the path
    // first would make this row fail.
    QTest::newRow("a trailing space is part of the extension") << QByteArray("/p/a.png ") << false;
    QTest::newRow("a name ending in a dot is rejected") << QByteArray("/p/name.") << false;
    QTest::newRow("a name without a dot is rejected") << QByteArray("/p/readme") << false;
    QTest::newRow("a dot only in a folder name is rejected") << QByteArray("/p/release.2/readme") << false;
    // Only the last path component counts: b has no dot, so the .png of its folder must not get it
    // accepted.
    QTest::newRow("a folder named like a picture, then a file, is rejected")
        << QByteArray("/p/a.png/b") << false;
    QTest::newRow("an empty name is rejected") << QByteArray() << false;
}

void TestFileExtension::acceptedNames()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, accepted);
    QCOMPARE(IsAcceptedName(path), accepted);
}

void TestFileExtension::sameTextIgnoresCaseOnly_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // Qt Test turns plain string literals streamed into a row into QString, which is why they fit
    // the QString columns.
    QTest::newRow("capitals match small letters") << "IMG.JPG"
                                                  << "img.jpg" << true;
    // Ä and ä differ only in case but lie outside ASCII, so a comparison folding just A to Z would
    // fail here.
    QTest::newRow("non-ASCII capitals match too")
        << QStringLiteral("\u00c4.PNG") << QStringLiteral("\u00e4.png") << true;
    QTest::newRow("a longer text does not match") << ".jpeg"
                                                  << ".jpg" << false;
    QTest::newRow("a different letter does not match") << ".jpg"
                                                       << ".jpq" << false;
    QTest::newRow("two empty texts match") << ""
                                           << "" << true;
}

void TestFileExtension::sameTextIgnoresCaseOnly()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(SameText(a, b), same);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// below is needed because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestFileExtension)
#include "tst_fileextension.moc"
