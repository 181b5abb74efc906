// "Save as PDF" in the real main window: what the dialog proposes, what a confirmed or a
// cancelled dialog leaves for the next time, and what reaches the disk.
#include "ImagingSession.h"
#include "ModalScript.h"
#include "Unit1_en.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestSaveAsPdfWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theFirstSaveProposesTodaysDateInTheHomeFolder();
    void aCancelledDialogProposesTheDateNameAgain();
    void anEmptyListOpensTheDialogAndTheLibraryRefuses();
    void aConfirmedNameIsProposedNextTimeAndReplacingIsAsked();

private:
    // Clicks "Save as PDF" with the mouse while the answers meet what comes up.
    QList<SeenModal> ClickSave(QList<ModalAnswer> answers);
    // The files in a folder. Qt's file dialog keeps its own history under ~/.config, as
    // a desktop's dialog does; that folder is none of the program's writing.
    QStringList Entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

    ImagingSession imaging_;
    QTemporaryDir home_;
    std::unique_ptr<TForm1> form_;
};

namespace {

QString TodaysName()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_doc.pdf");
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestSaveAsPdfWindow::initTestCase()
{
    // The dialog opens in the home folder; a private one keeps the user's untouched.
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
}

void TestSaveAsPdfWindow::init()
{
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The first accepted picture enables the button; once enabled it stays so, also
    // when the list is empty again.
    form_->findChild<QPushButton*>(QStringLiteral("Button1"))->setEnabled(true);
}

void TestSaveAsPdfWindow::cleanup()
{
    form_.reset();
    QVERIFY(QDir(home_.path()).removeRecursively());
    QVERIFY(QDir().mkpath(home_.path()));
}

QList<SeenModal> TestSaveAsPdfWindow::ClickSave(QList<ModalAnswer> answers)
{
    auto* button = form_->findChild<QPushButton*>(QStringLiteral("Button1"));
    return AnswerModalsDuring([button] { QTest::mouseClick(button, Qt::LeftButton); },
                              std::move(answers));
}

void TestSaveAsPdfWindow::theFirstSaveProposesTodaysDateInTheHomeFolder()
{
    QVERIFY(form_->SaveDialog.FileName.isEmpty());
    const QList<SeenModal> seen = ClickSave({CancelDialog()});
    QCOMPARE(seen.size(), 1);
    const SeenModal& dialog = seen.first();
    QCOMPARE(dialog.kind, QStringLiteral("file dialog"));
    QVERIFY(dialog.saving);
    QCOMPARE(dialog.text, TodaysName());
    QCOMPARE(dialog.folder, home_.path());
    QCOMPARE(dialog.nameFilters, QStringList{"PDF Files (*.pdf)"});
    QCOMPARE(dialog.defaultSuffix, QStringLiteral("pdf"));
    QVERIFY(dialog.confirmsOverwrite);
    QVERIFY(dialog.resizable);
    QCOMPARE(form_->SaveDialog.InitialDir, QStringLiteral("%HOMEPATH%"));
    QCOMPARE(form_->SaveDialog.Title, QString());
}

void TestSaveAsPdfWindow::aCancelledDialogProposesTheDateNameAgain()
{
    QList<SeenModal> seen = ClickSave({CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(form_->SaveDialog.FileName, TodaysName());
    seen = ClickSave({CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().text, TodaysName());
    QCOMPARE(seen.first().folder, home_.path());
    // Nothing was written and nothing was said.
    QVERIFY2(Entries(home_.path()).isEmpty(), qPrintable(Entries(home_.path()).join(u' ')));
}

void TestSaveAsPdfWindow::anEmptyListOpensTheDialogAndTheLibraryRefuses()
{
    QCOMPARE(form_->Pages().PageCount(), 0);
    const QList<SeenModal> seen = ClickSave({SaveAs(), Press(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].kind, QStringLiteral("file dialog"));
    QCOMPARE(seen[1].kind, QStringLiteral("message box"));
    QCOMPARE(seen[1].title, QStringLiteral("Error"));
    QVERIFY2(seen[1].text.contains(QStringLiteral("no images")), qPrintable(seen[1].text));
    QVERIFY(seen[1].answered);
    QCOMPARE(Entries(home_.path()), QStringList{});
}

void TestSaveAsPdfWindow::aConfirmedNameIsProposedNextTimeAndReplacingIsAsked()
{
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("letters")));
    const QString folder = home_.filePath(QStringLiteral("letters"));
    const QString chosen = folder + QStringLiteral("/a.pdf");
    QList<SeenModal> seen = ClickSave({SaveAs(chosen), Press(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(form_->SaveDialog.FileName, chosen);

    // The next one opens in that folder with that name, and, the file being there now,
    // asks before replacing it. The list is empty, so the library refuses and the file
    // keeps every byte.
    const QByteArray old("the user's earlier document");
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    seen = ClickSave({SaveAs(), Press(QMessageBox::Yes), Press(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].folder, folder);
    QCOMPARE(seen[0].text, QStringLiteral("a.pdf"));
    QCOMPARE(seen[1].buttons, QStringList({"Yes", "No"}));
    QVERIFY(seen[1].text.contains(QStringLiteral("a.pdf")));
    QCOMPARE(seen[2].title, QStringLiteral("Error"));
    QCOMPARE(ReadBytes(chosen), old);
    QCOMPARE(Entries(folder), QStringList{"a.pdf"});
}

QTEST_MAIN(TestSaveAsPdfWindow)
#include "tst_saveaspdfwindow.moc"
