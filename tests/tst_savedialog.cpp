// The save dialog component on Qt's own file dialog, driven as a user would: the test
// finds the real dialog, reads what it proposes, types a name and presses its buttons.
#include "ModalBoxes.h"
#include "SaveDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using platform::SaveDialog;
using Option = SaveDialog::Option;

// Runs the save dialog's blocking Execute and, from inside it, answers each modal window it opens
// with a scripted action: cancel, save under a name, press a button, or a lambda that inspects the
// widgets. Each run returns a list of what was shown, which the tests compare after Execute has
// returned, together with its result and the fileName it left. The conversions of filter and
// initial folder are also checked directly, without a dialog. The tests share one private home
// folder, set up before the rest, and files made there by one test stay for the later ones.
class TestSaveDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filterEntriesBecomeNameFilters_data();
    void filterEntriesBecomeNameFilters();
    void initialDirNamesAFolder_data();
    void initialDirNamesAFolder();
    void opensWithItsSettings();
    void optionsReachTheDialog_data();
    void optionsReachTheDialog();
    void confirmingGivesTheFullPath_data();
    void confirmingGivesTheFullPath();
    void cancellingLeavesFileNameAsItWas();
    void aFileNameWithAFolderOpensThere();
    void anExistingFileBringsTheOverwriteQuestion();
    void opensLargeEnoughToShowEveryColumn();

private:
    SaveDialog PdfDialog(const QString& fileName) const;

    // Created with the test object, so its path is already there for the data functions; the
    // folder is removed when the object goes.
    QTemporaryDir home_;
};

// Gives each test a fresh dialog with the same settings, so only the proposed name differs. That
// name may be bare, as "a.pdf", or carry a folder, which then takes the place of initialDir.
SaveDialog TestSaveDialog::PdfDialog(const QString& fileName) const
{
    SaveDialog dialog;
    dialog.defaultExt = QStringLiteral(".pdf");
    dialog.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    dialog.initialDir = QStringLiteral("%HOMEPATH%");
    dialog.options = Option::OverwritePrompt | Option::HideReadOnly | Option::EnableSizing;
    dialog.fileName = fileName;
    return dialog;
}

void TestSaveDialog::initTestCase()
{
    // The dialog opens in the home folder; a private one keeps the user's untouched.
    QVERIFY(home_.isValid());
    // Environment values are bytes, hence the encoding of the path as a file name.
    qputenv("HOME", QFile::encodeName(home_.path()));
    // Proves that Qt follows HOME here. If it did not, the failure in initTestCase would keep the
    // other tests from running in the user's real home.
    QCOMPARE(QDir::homePath(), home_.path());
}

void TestSaveDialog::filterEntriesBecomeNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::newRow("a description that shows its pattern is kept as it is")
        << "PDF Files (*.pdf)|*.pdf" << QStringList{"PDF Files (*.pdf)"};
    QTest::newRow("a description without its pattern gets it appended")
        << "Documents|*.pdf" << QStringList{"Documents (*.pdf)"};
    QTest::newRow("patterns separated by semicolons are listed with spaces")
        << "TIFF|*.tif;*.tiff" << QStringList{"TIFF (*.tif *.tiff)"};
    // Descriptions and patterns alternate between the bars: four parts here make two entries.
    QTest::newRow("several entries keep their order")
        << "PDF Files (*.pdf)|*.pdf|All files|*" << QStringList{"PDF Files (*.pdf)", "All files (*)"};
    // Splitting an empty text still gives one empty part, so this row guards against a blank entry
    // in the list.
    QTest::newRow("an empty filter gives no entry") << "" << QStringList{};
}

void TestSaveDialog::filterEntriesBecomeNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    QCOMPARE(platform::NameFiltersOf(filter), nameFilters);
}

void TestSaveDialog::initialDirNamesAFolder_data()
{
    QTest::addColumn<QString>("initialDir");
    QTest::addColumn<QString>("folder");
    QTest::newRow("%HOMEPATH% stands for the home folder") << "%HOMEPATH%" << home_.path();
    // Names of environment variables are read without regard to case where this comes from.
    QTest::newRow("%homepath% in small letters too") << "%homepath%" << home_.path();
    QTest::newRow("a plain folder is taken as it is") << "/srv/scans"
                                                      << "/srv/scans";
}

void TestSaveDialog::initialDirNamesAFolder()
{
    QFETCH(QString, initialDir);
    QFETCH(QString, folder);
    QCOMPARE(platform::InitialFolderOf(initialDir), folder);
}

void TestSaveDialog::opensWithItsSettings()
{
    SaveDialog dialog = PdfDialog(QStringLiteral("20261218_doc.pdf"));
    // Starts as the opposite of the expected result, so false at the end can only have come from
    // Execute.
    bool confirmed = true;
    const QList<SeenModal> seen = AnswerModalsDuring([&] { confirmed = dialog.Execute(nullptr); },
                                                     {CancelDialog()});

    // A failed comparison leaves the test function, so first() below is not reached with an empty
    // list.
    QCOMPARE(seen.size(), 1);
    const SeenModal& shown = seen.first();
    QCOMPARE(shown.kind, QStringLiteral("file dialog"));
    QVERIFY(shown.answered);
    QVERIFY(shown.saving);
    // The tests find child widgets by the names Qt's own dialog gives them, which a native dialog
    // would not have.
    QVERIFY(!shown.native);
    QCOMPARE(shown.folder, home_.path());
    QCOMPARE(shown.text, QStringLiteral("20261218_doc.pdf"));
    QCOMPARE(shown.nameFilters, QStringList{"PDF Files (*.pdf)"});
    QCOMPARE(shown.selectedNameFilter, QStringLiteral("PDF Files (*.pdf)"));
    // The setting is ".pdf" with its dot; the dialog holds the suffix without it.
    QCOMPARE(shown.defaultSuffix, QStringLiteral("pdf"));
    // No title of ours: the dialog's own, as any save dialog shows it.
    QFileDialog plain;
    // Qt's default title depends on the accept mode, so the mode must be set before the titles are
    // compared.
    plain.setAcceptMode(QFileDialog::AcceptSave);
    // Two empty titles would pass the comparison below as equal.
    QVERIFY(!shown.caption.isEmpty());
    QCOMPARE(shown.caption, plain.windowTitle());
    QVERIFY(!confirmed);
}

void TestSaveDialog::optionsReachTheDialog_data()
{
    QTest::addColumn<SaveDialog::OpenOptions>("options");
    QTest::addColumn<bool>("confirmsOverwrite");
    QTest::addColumn<bool>("resizable");
    // Two of the three options have an expectation: OverwritePrompt and EnableSizing. HideReadOnly
    // is set but nothing is checked for it.
    QTest::newRow("the main window's options ask before replacing and let the user resize")
        << (Option::OverwritePrompt | Option::HideReadOnly | Option::EnableSizing) << true << true;
    QTest::newRow("without options it neither asks nor resizes")
        << SaveDialog::OpenOptions() << false << false;
}

void TestSaveDialog::optionsReachTheDialog()
{
    QFETCH(SaveDialog::OpenOptions, options);
    QFETCH(bool, confirmsOverwrite);
    QFETCH(bool, resizable);
    SaveDialog dialog = PdfDialog(QStringLiteral("a.pdf"));
    // Replaces the options PdfDialog has set, so the row without options really runs with none.
    dialog.options = options;
    const QList<SeenModal> seen = AnswerModalsDuring([&] { dialog.Execute(nullptr); }, {CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().confirmsOverwrite, confirmsOverwrite);
    QCOMPARE(seen.first().resizable, resizable);
}

void TestSaveDialog::confirmingGivesTheFullPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fileName");
    const QString home = home_.path();
    QTest::newRow("the proposal confirmed as it stands lies in the opening folder")
        << QString() << home + "/20261218_doc.pdf";
    QTest::newRow("a name without extension gets the default one") << "report" << home + "/report.pdf";
    // The default extension is added only where the name has none, even though "*.tif" is not in
    // the filter.
    QTest::newRow("a name with another extension keeps it") << "scan.tif" << home + "/scan.tif";
    QTest::newRow("a full path typed into the name field is taken as it is")
        << home + "/sub/letter.pdf" << home + "/sub/letter.pdf";
}

void TestSaveDialog::confirmingGivesTheFullPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, fileName);
    // The row with a full path needs this folder. mkpath also succeeds when the folder exists, so
    // every row can repeat it.
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("sub")));
    SaveDialog dialog = PdfDialog(QStringLiteral("20261218_doc.pdf"));
    bool confirmed = false;
    const QList<SeenModal> seen = AnswerModalsDuring([&] { confirmed = dialog.Execute(nullptr); },
                                                     {SaveAs(typed)});
    // One window only: OverwritePrompt is on, but none of the expected files exists, so no
    // question follows.
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().answered);
    QVERIFY(confirmed);
    QCOMPARE(dialog.fileName, fileName);
}

void TestSaveDialog::cancellingLeavesFileNameAsItWas()
{
    SaveDialog dialog = PdfDialog(QStringLiteral("20261218_doc.pdf"));
    // A name typed and then cancelled must not end up in fileName.
    const ModalAnswer typeThenCancel = [](QWidget* modal) {
        // Returning false when the field is missing reports that the answer could not be given.
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit)
            return false;
        // Empties the proposal first, so the typed keys make up the whole name.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("other.pdf"));
        return CancelDialog()(modal);
    };
    bool confirmed = true;
    const QList<SeenModal> seen = AnswerModalsDuring([&] { confirmed = dialog.Execute(nullptr); },
                                                     {typeThenCancel});
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().answered);
    QVERIFY(!confirmed);
    QCOMPARE(dialog.fileName, QStringLiteral("20261218_doc.pdf"));
}

void TestSaveDialog::aFileNameWithAFolderOpensThere()
{
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("letters")));
    const QString folder = home_.path() + "/letters";
    SaveDialog dialog = PdfDialog(folder + "/a.pdf");
    const QList<SeenModal> seen = AnswerModalsDuring([&] { dialog.Execute(nullptr); }, {CancelDialog()});
    QCOMPARE(seen.size(), 1);
    // The folder inside fileName wins over initialDir, which still names the home folder; the name
    // field gets the last part alone.
    QCOMPARE(seen.first().folder, folder);
    QCOMPARE(seen.first().text, QStringLiteral("a.pdf"));
}

void TestSaveDialog::anExistingFileBringsTheOverwriteQuestion()
{
    const QString existing = home_.path() + "/kept.pdf";
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty file is enough, as the question depends on the file being there and not on its
    // content.
    file.close();
    SaveDialog dialog = PdfDialog(existing);

    // "No" leaves the dialog open for another name; here the user then cancels.
    bool confirmed = true;
    QList<SeenModal> seen = AnswerModalsDuring([&] { confirmed = dialog.Execute(nullptr); },
                                               {SaveAs(), Press(QMessageBox::No), CancelDialog()});
    // File dialog, question, then the file dialog again: the same dialog is recorded a second time
    // once "No" has closed the box over it.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[1].kind, QStringLiteral("message box"));
    QVERIFY2(seen[1].text.contains(QStringLiteral("kept.pdf")), qPrintable(seen[1].text));
    QCOMPARE(seen[1].buttons, QStringList({"Yes", "No"}));
    QCOMPARE(seen[2].kind, QStringLiteral("file dialog"));
    QVERIFY(seen[2].answered);
    QVERIFY(!confirmed);
    // The second run below relies on this too, as it proposes the same existing name again.
    QCOMPARE(dialog.fileName, existing);

    // "Yes" accepts the name.
    seen = AnswerModalsDuring([&] { confirmed = dialog.Execute(nullptr); },
                              {SaveAs(), Press(QMessageBox::Yes)});
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen[1].answered);
    // The first run left confirmed false, so true here comes from the second.
    QVERIFY(confirmed);
    QCOMPARE(dialog.fileName, existing);
}

void TestSaveDialog::opensLargeEnoughToShowEveryColumn()
{
    // A file with a size to show, as "48.8 KiB".
    QFile file(QDir(home_.path()).filePath(QStringLiteral("album with a rather long name.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(50000, 'x'));
    file.close();
    SaveDialog dialog = PdfDialog(QStringLiteral("a.pdf"));
    // Filled in by the lambda while the dialog is open, since its size and columns can't be read
    // once Execute has returned.
    QSize opened;
    QStringList cut;
    int rows = 0;
    const ModalAnswer look = [&](QWidget* modal) {
        auto* shown = qobject_cast<QFileDialog*>(modal);
        if (!shown)
            return false;
        opened = shown->size();
        auto* list = shown->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!list)
            return false;
        // The listing arrives through the event loop, which qWaitFor keeps running. If no row
        // comes in time, the dialog is still cancelled so that Execute returns, and rows stays 0
        // for the check below to catch.
        if (!QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }))
            return CancelDialog()(modal);
        // Every column after the name as wide as what it shows in every row, with the
        // margins an item view keeps on either side of a text, once the listing is in (it
        // comes bit by bit, and the widths follow it).
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        // Lists the texts that don't fit. With a frame margin of 2, margins is 2 * (2 + 1) = 6, so
        // a text 50 wide needs a column of at least 56.
        const auto cutColumns = [&] {
            QStringList found;
            // Counted anew on each poll, because rows may still be arriving.
            rows = list->model()->rowCount(list->rootIndex());
            for (int row = 0; row < rows; ++row) {
                const QModelIndex first = list->model()->index(row, 0, list->rootIndex());
                // Starts at 1 to leave out the name column, whose long file name may be cut.
                for (int column = 1; column < list->header()->count(); ++column) {
                    const QString text = first.siblingAtColumn(column).data().toString();
                    if (list->header()->sectionSize(column)
                        < list->fontMetrics().horizontalAdvance(text) + margins)
                        found << QStringLiteral("\"%1\"").arg(text);
                }
            }
            return found;
        };
        (void)QTest::qWaitFor([&] { return (cut = cutColumns()).isEmpty(); }, 3000);
        // Cancels whether or not the columns came to fit; the texts still cut at the last poll are
        // judged after Execute.
        return CancelDialog()(modal);
    };
    const QList<SeenModal> seen = AnswerModalsDuring([&] { dialog.Execute(nullptr); }, {look});
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().answered);
    // Without a row nothing could be cut, and the next check would pass without having looked at
    // anything.
    QVERIFY(rows >= 1);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u',')));
    // Larger than Qt's own proposal, within the screen.
    QFileDialog plain;
    // Keeps the comparison between two dialogs of the same kind, both drawn by Qt.
    plain.setOption(QFileDialog::DontUseNativeDialog);
    QVERIFY(opened.width() > plain.sizeHint().width());
    QVERIFY(opened.width() <= QGuiApplication::primaryScreen()->availableGeometry().width());
    QVERIFY(opened.height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
}

// The class is declared in this source file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
