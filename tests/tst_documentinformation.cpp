// A saved document tells what it is, who made it and when, in its information
// dictionary and in its XMP metadata, as PDF readers and indexers look for it.
#include "ExportReports.h"
#include "ImagingTestMain.h"
#include "PdfPages.h"
#include "Pictures.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The text of every element of the XMP packet named `name` (with its prefix).
QStringList XmpTexts(const QString& xmp, const QString& name)
{
    QStringList texts;
    QXmlStreamReader xml(xmp);
    QStringList open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            open.append(xml.qualifiedName().toString());
        else if (xml.isEndElement())
            open.removeLast();
        else if (xml.isCharacters() && !xml.isWhitespace() && open.contains(name))
            texts.append(xml.text().toString());
    }
    return xml.hasError() ? QStringList{QStringLiteral("not XML: ") + xml.errorString()} : texts;
}

} // namespace

class TestDocumentInformation : public QObject {
    Q_OBJECT
private slots:
    void theDocumentTellsItsTitleProducerAndDates_data();
    void theDocumentTellsItsTitleProducerAndDates();

private:
    QTemporaryDir dir_;
};

void TestDocumentInformation::theDocumentTellsItsTitleProducerAndDates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("the proposed name")
        << QStringLiteral("20261218_doc.pdf") << QStringLiteral("20261218_doc");
    QTest::newRow("a name with accents, spaces and markup")
        << QStringLiteral("Café <&> \"Noël\" (2).pdf") << QStringLiteral("Café <&> \"Noël\" (2)");
}

void TestDocumentInformation::theDocumentTellsItsTitleProducerAndDates()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    // A photo goes in as it is, a GIF through the library: the document's own
    // information holds either way.
    const QByteArray png = QFile::encodeName(dir_.filePath(QStringLiteral("info.png")));
    const QByteArray gif = QFile::encodeName(dir_.filePath(QStringLiteral("info.gif")));
    QVERIFY(WriteCanvas(QFile::decodeName(png), 30, 20, "blue")
            && WriteCanvas(QFile::decodeName(gif), 20, 30));
    const QString target = dir_.filePath(name);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(SaveAsPdfReports({png, gif}, QFile::encodeName(target)), QStringList());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QCOMPARE(PdfPageCount(target), 2);

    const QString producer = QStringLiteral("Folivane " FOLIVANE_VERSION);
    QCOMPARE(PdfInformation(target, QStringLiteral("Title")), title);
    QCOMPARE(PdfInformation(target, QStringLiteral("Producer")), producer);
    for (const QString& key : {QStringLiteral("CreationDate"), QStringLiteral("ModDate")}) {
        const QDateTime date = PdfDate(target, key);
        QVERIFY2(date >= before && date <= after,
                 qPrintable(key + QLatin1Char(' ') + date.toString(Qt::ISODate)));
    }

    // Poppler hands XMP's UTF-8 over byte for byte, each byte a character.
    const QString xmp = QString::fromUtf8(PdfMetadata(target).toLatin1());
    QCOMPARE(XmpTexts(xmp, QStringLiteral("dc:title")), QStringList{title});
    QCOMPARE(XmpTexts(xmp, QStringLiteral("pdf:Producer")), QStringList{producer});
    for (const QString& element : {QStringLiteral("xmp:CreateDate"), QStringLiteral("xmp:ModifyDate")}) {
        const QStringList dates = XmpTexts(xmp, element);
        QCOMPARE(dates.size(), 1);
        const QDateTime date = QDateTime::fromString(dates[0], Qt::ISODate);
        QVERIFY2(date >= before && date <= after, qPrintable(element + QLatin1Char(' ') + dates[0]));
    }
}

FOLIVANE_IMAGING_TEST_MAIN(TestDocumentInformation)
#include "tst_documentinformation.moc"
