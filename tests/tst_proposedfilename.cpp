// The name "Save as PDF" proposes: eight digits of the date, then "_doc.pdf".
#include "ProposedFileName.h"

#include <QTest>

class TestProposedFileName : public QObject {
    Q_OBJECT
private slots:
    void isTheDateFollowedByDocPdf_data();
    void isTheDateFollowedByDocPdf();
};

void TestProposedFileName::isTheDateFollowedByDocPdf_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("a two-digit month and day stand as they are") << QDate(2026, 12, 18) << "20261218_doc.pdf";
    // Padding keeps the names of one year sorting in date order.
    QTest::newRow("a one-digit month and day get a leading zero") << QDate(2027, 1, 5) << "20270105_doc.pdf";
    QTest::newRow("a leap day") << QDate(2028, 2, 29) << "20280229_doc.pdf";
    QTest::newRow("a year below 1000 still has four digits") << QDate(987, 6, 30) << "09870630_doc.pdf";
}

void TestProposedFileName::isTheDateFollowedByDocPdf()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(ProposedFileName(date), name);
}

QTEST_GUILESS_MAIN(TestProposedFileName)
#include "tst_proposedfilename.moc"
