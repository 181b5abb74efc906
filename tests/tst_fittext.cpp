// A text box without scroll bars shows all of its text: the font shrinks only as far as
// needed, and never below the smallest size asked for.
#include "FitText.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

class TestFitText : public QObject {
    Q_OBJECT
private slots:
    void shrinksOnlyAsFarAsNeeded_data();
    void shrinksOnlyAsFarAsNeeded();
};

void TestFitText::shrinksOnlyAsFarAsNeeded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("keepsItsSize");
    QTest::addColumn<bool>("fits");
    const QString sentence = QStringLiteral("Each of these words takes up some room in the box. ");
    QTest::newRow("a short text that fits keeps its font")
        << QStringLiteral("Two lines\nof text") << QSize(300, 120) << true << true;
    QTest::newRow("a text one size too large gets smaller until it fits")
        << sentence.repeated(6) << QSize(300, 120) << false << true;
    // Rather unreadably small than smaller than asked: the rest is cut, as with any font.
    QTest::newRow("a text too long for any size stops at the smallest size")
        << sentence.repeated(200) << QSize(300, 120) << false << false;
}

void TestFitText::shrinksOnlyAsFarAsNeeded()
{
    QFETCH(QString, text);
    QFETCH(QSize, box);
    QFETCH(bool, keepsItsSize);
    QFETCH(bool, fits);
    QPlainTextEdit edit;
    edit.setFrameShape(QFrame::NoFrame);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setReadOnly(true);
    QFont font = edit.font();
    font.setPointSize(10);
    edit.setFont(font);
    edit.setPlainText(text);
    edit.resize(box);

    platform::ShrinkFontToFit(&edit, 6.0);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    const double size = edit.font().pointSizeF();
    QCOMPARE(size == 10.0, keepsItsSize);
    QVERIFY(size >= 6.0);
    // The box's own layout has nothing left to scroll exactly when all of the text shows.
    QCOMPARE(edit.verticalScrollBar()->maximum() == 0, fits);
    if (fits && !keepsItsSize) {
        // Half a point larger would not have fitted.
        QFont larger = edit.font();
        larger.setPointSizeF(size + 0.5);
        edit.setFont(larger);
        QTRY_VERIFY(edit.verticalScrollBar()->maximum() > 0);
    }
}

QTEST_MAIN(TestFitText)
#include "tst_fittext.moc"
