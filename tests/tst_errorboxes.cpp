// The error boxes and the exception box, found on screen as real modal boxes.
#include "ErrorBox.h"
#include "ExceptionBox.h"
#include "FolivaneApplication.h"
#include "ModalBoxes.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

// Checks the wording rules of the error boxes with two data tables, then the boxes themselves as
// they appear on screen. The table tests call plain functions that take a string and return one.
// The others trigger a box inside AnswerBoxesDuring and compare the list of SeenModal records it
// returns. The two click tests throw out of a button's slot, so they depend on main building a
// FolivaneApplication before any test runs.
class TestErrorBoxes : public QObject {
    Q_OBJECT
private slots:
    void exceptionTextEndsWithAFullStopWhenItEndsHigh_data();
    void exceptionTextEndsWithAFullStopWhenItEndsHigh();
    void applicationTitleComesFromTheProgramName_data();
    void applicationTitleComesFromTheProgramName();
    void showErrorIsAModalBoxOwnedByTheMainWindow();
    void showErrorShowsAnEmptyTextAsItIs();
    void anExceptionOutOfAClickIsShownAndTheProgramGoesOn();
    void aForeignExceptionOutOfAClickShowsAnEmptyText();
};

// The last character's code decides: above the full stop's 46 one is added, at 46 or below the
// message stays. So "k" (107) and "2" (50) gain one, while "!" (33), ")" (41) and a space (32) do
// not.
void TestErrorBoxes::exceptionTextEndsWithAFullStopWhenItEndsHigh_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a message ending in a letter gets a full stop") << "Disk full"
                                                                   << "Disk full.";
    QTest::newRow("a message ending in a digit gets a full stop") << "Error 42"
                                                                  << "Error 42.";
    QTest::newRow("a message ending in a full stop keeps it") << "Done."
                                                              << "Done.";
    QTest::newRow("an exclamation mark sorts before the full stop") << "Stop!"
                                                                    << "Stop!";
    QTest::newRow("a closing parenthesis sorts before the full stop") << "bad (x)"
                                                                      << "bad (x)";
    QTest::newRow("a trailing space sorts before the full stop") << "odd "
                                                                 << "odd ";
    // The closest case above the limit: a slash is 47, one more than the full stop.
    QTest::newRow("a slash sorts after the full stop") << "path a/"
                                                       << "path a/.";
    QTest::newRow("an empty message stays empty") << ""
                                                  << "";
}

void TestErrorBoxes::exceptionTextEndsWithAFullStopWhenItEndsHigh()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(platform::ExceptionBoxText(message), shown);
}

void TestErrorBoxes::applicationTitleComesFromTheProgramName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("the folder is dropped") << "/usr/bin/folivane"
                                           << "folivane";
    // Cutting at the last dot instead would leave "Folivane.bin".
    QTest::newRow("everything from the first dot goes") << "/opt/FOLIVANE.bin.x"
                                                        << "Folivane";
    QTest::newRow("the first letter keeps its case") << "/a/Folivane"
                                                     << "Folivane";
    QTest::newRow("later letters become lower case") << "/a/PDF-Maker"
                                                     << "Pdf-maker";
    // The folder has to go before the dot is looked for; the other way round, "/a.b/tool" would be
    // cut to "/a".
    QTest::newRow("a dot in a folder name plays no part") << "/a.b/tool"
                                                          << "tool";
}

void TestErrorBoxes::applicationTitleComesFromTheProgramName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(platform::ApplicationTitle(path), title);
}

void TestErrorBoxes::showErrorIsAModalBoxOwnedByTheMainWindow()
{
    QWidget mainWindow;
    mainWindow.setObjectName("MainWindow");
    mainWindow.show();
    SetErrorBoxOwner(&mainWindow);
    const QList<SeenModal> boxes = AnswerBoxesDuring([] { ShowError("Invalid file type"); });
    // Cleared before the comparisons, because a failing QCOMPARE returns from the function at once
    // and the owner would then point at a destroyed window.
    SetErrorBoxOwner(nullptr);

    // Comes first so that boxes[0] is not reached when no box was seen.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QString("Error"));
    QCOMPARE(boxes[0].text, QString("Invalid file type"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].buttons, QStringList{"OK"});
    QCOMPARE(boxes[0].ownerName, QString("MainWindow"));
}

void TestErrorBoxes::showErrorShowsAnEmptyTextAsItIs()
{
    const QList<SeenModal> boxes = AnswerBoxesDuring([] { ShowError(QString()); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString());
    QCOMPARE(boxes[0].caption, QString("Error"));
}

void TestErrorBoxes::anExceptionOutOfAClickIsShownAndTheProgramGoesOn()
{
    QPushButton button("Throw");
    int clicks = 0;
    connect(&button, &QPushButton::clicked, [&clicks] {
        // Counted before the throw, since nothing after it runs.
        ++clicks;
        throw std::runtime_error("The disk is full");
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    // mouseClick returns only once the click is handled, so an exception escaping the first click
    // would skip the second.
    const QList<SeenModal> boxes = AnswerBoxesDuring([&button] {
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
    });

    // Both clicks ran: the first exception did not end the event handling.
    QCOMPARE(clicks, 2);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, QString("The disk is full."));
    QCOMPARE(boxes[0].caption, platform::ApplicationTitle(QCoreApplication::applicationFilePath()));
    // The line above uses the function under test on both sides; this literal pins the result, and
    // holds only while the test program keeps this name.
    QCOMPARE(boxes[0].caption, QString("tst_errorboxes"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].buttons, QStringList{"OK"});
}

void TestErrorBoxes::aForeignExceptionOutOfAClickShowsAnEmptyText()
{
    QPushButton button("Throw");
    // An int has no what() to read, so the box is expected without text.
    connect(&button, &QPushButton::clicked, [] { throw 42; });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&button] { QTest::mouseClick(&button, Qt::LeftButton); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString());
}

int main(int argc, char** argv)
{
    FolivaneApplication application(argc, argv);
    TestErrorBoxes test;
    // Returns zero only when no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorboxes.moc"
