// The window's "Text" choice: the pages' text read while the user arranges, the marks
// on the tiles, and a save that waits only for what is not read yet.
#include "Drops.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PageEntry.h"
#include "SearchableText.h"
#include "ShownMainWindow.h"
#include "TileButton.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window's recognisers yield to all other work: on a machine busy with other tests
// their pages take long to come in.
constexpr int kReadingWaitMs = 120000;

QString Data(const QString& name)
{
    return QStringLiteral(FOLIVANE_TEST_DATA "/ocr/") + name;
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool Marked(const PageEntry& entry)
{
    const auto* mark = entry.PanelTile->findChild<QLabel*>(QStringLiteral("LabelTextMark"));
    return mark && mark->isVisible();
}

int MarkedCount(const MainWindow& window)
{
    int marked = 0;
    for (int slot = 0; slot < window.Pages().PageCount(); ++slot)
        marked += Marked(window.Pages()[slot]) ? 1 : 0;
    return marked;
}

} // namespace

class TestSearchableWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void choiceStandsBesidePageSizeAndIsRemembered();
    void marksComeInAndTheSaveIsSearchable_data();
    void marksComeInAndTheSaveIsSearchable();
    void marksFollowTheirPagesThroughMovesTurnsAndUndo();
    void aPdfPageKeepsItsOwnTextWithoutAMark();
    void aPageReadTooLongGetsNoMark();

private:
    void TurnRight(int slot);
    QComboBox* Choice() const { return form_->findChild<QComboBox*>(QStringLiteral("ComboText")); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
    ShownMainWindow form_;
};

void TestSearchableWindow::initTestCase()
{
    // The settings are the test's own (see ShownMainWindow).
    QVERIFY(dir_.isValid());
    // Scans on their side and upside down, and one as a JPEG photo of the page.
    for (const auto& [name, turn] : {std::pair{"photo-90.tif", 90}, std::pair{"euro-180.tif", 180}}) {
        QProcess convert;
        convert.start(QStringLiteral("convert"),
                      {Data(QString::fromLatin1(name).startsWith(QLatin1String("photo")) ? "phototest.tif"
                                                                                         : "eurotext.tif"),
                       QStringLiteral("-rotate"), QString::number(turn), Path(QString::fromLatin1(name))});
        QVERIFY(convert.waitForFinished() && convert.exitCode() == 0);
    }
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {Data(QStringLiteral("phototest.tif")), Path(QStringLiteral("photo.jpg"))});
    QVERIFY(convert.waitForFinished() && convert.exitCode() == 0);
}

void TestSearchableWindow::cleanup()
{
    SearchableText::SetTimeLimit(TextRecognition::kLimit);
    if (form_)
        Choice()->setCurrentIndex(0);
    form_.reset();
}

void TestSearchableWindow::choiceStandsBesidePageSizeAndIsRemembered()
{
    QVERIFY(form_.Show());
    QComboBox* choice = Choice();
    QVERIFY(choice);
    QCOMPARE(choice->currentIndex(), 0);
    QCOMPARE(choice->currentText(), QStringLiteral("No text"));
    QStringList items;
    for (int i = 0; i < choice->count(); ++i)
        items << choice->itemText(i);
    QVERIFY2(items.contains(QStringLiteral("Searchable: eng"))
                 && items.contains(QStringLiteral("Searchable: eng+deu")),
             qPrintable(items.join(", ")));
    // Beside "Page size", in the bottom row, before "Save as PDF".
    const QRect pageSize = form_->findChild<QComboBox*>(QStringLiteral("ComboPageSize"))->geometry();
    const QRect save = form_->findChild<QPushButton*>(QStringLiteral("ButtonSaveAsPdf"))->geometry();
    QVERIFY(choice->geometry().left() > pageSize.right());
    QVERIFY(choice->geometry().right() < save.left());
    QCOMPARE(choice->geometry().top(), pageSize.top());

    choice->setCurrentText(QStringLiteral("Searchable: eng+deu"));
    form_.reset();
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(Choice()->currentText(), QStringLiteral("Searchable: eng+deu"));
}

void TestSearchableWindow::marksComeInAndTheSaveIsSearchable_data()
{
    QTest::addColumn<bool>("waitForMarks");
    QTest::newRow("every text in before the save") << true;
    QTest::newRow("saved at once, the save waiting for the text") << false;
}

void TestSearchableWindow::marksComeInAndTheSaveIsSearchable()
{
    QFETCH(bool, waitForMarks);
    QVERIFY(form_.Show());
    Choice()->setCurrentText(QStringLiteral("Searchable: eng"));
    QVERIFY(DropUrls(form_.get(),
                     FileUrls({Path(QStringLiteral("photo-90.tif")), Path(QStringLiteral("euro-180.tif")),
                               Path(QStringLiteral("photo.jpg"))})));
    QTRY_COMPARE(form_->Pages().PageCount(), 3);
    if (waitForMarks)
        QTRY_COMPARE_WITH_TIMEOUT(MarkedCount(*form_.get()), 3, kReadingWaitMs);
    const QString pdf = Path(QStringLiteral("searchable-%1.pdf").arg(waitForMarks));
    form_->SaveDialog.fileName = pdf;
    const QList<SeenModal> seen = form_.Click(QStringLiteral("ButtonSaveAsPdf"), {SaveAs()});
    QCOMPARE(seen.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(MarkedCount(*form_.get()), 3, kReadingWaitMs);
    // Both Poppler and MuPDF find the text.
    const QString poppler =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).simplified();
    const QString mupdf = Run(QStringLiteral("mutool"),
                              {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"), pdf})
                              .simplified();
    for (const QString& text : {poppler, mupdf}) {
        QVERIFY2(text.count(QStringLiteral("The quick brown dog jumped over the lazy fox.")) >= 4,
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("The (quick) [brown] {fox} jumps!")), qPrintable(text));
    }
}

void TestSearchableWindow::TurnRight(int slot)
{
    const PageEntry& entry = form_->Pages()[slot];
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      entry.ImageThumb->mapTo(form_.get(), QPoint(20, 20)));
    QMenu* menu = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("Turn right"))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// Each mark lands on the tile of the page that was read, whatever moved meanwhile; a
// page turned loses its mark until it is read as it now stands, undo brings back what
// was read without reading again, and the save reads nothing more.
void TestSearchableWindow::marksFollowTheirPagesThroughMovesTurnsAndUndo()
{
    QVERIFY(form_.Show());
    Choice()->setCurrentText(QStringLiteral("Searchable: eng"));
    auto* text = form_->findChild<SearchableText*>();
    QVERIFY(text);
    QList<TextPage> read;
    connect(text, &SearchableText::TextIn, this, [&read](const TextPage& page) { read.append(page); });
    const QByteArray photo = QFile::encodeName(Path(QStringLiteral("photo.jpg")));
    const QByteArray sideways = QFile::encodeName(Path(QStringLiteral("photo-90.tif")));
    const QByteArray upsideDown = QFile::encodeName(Path(QStringLiteral("euro-180.tif")));
    QVERIFY(DropUrls(form_.get(), FileUrls({QFile::decodeName(photo), QFile::decodeName(sideways),
                                            QFile::decodeName(upsideDown)})));
    const PageList& pages = form_->Pages();
    QTRY_COMPARE(pages.PageCount(), 3);
    // Moved while their text is read: the photo to the end, the upside-down page first.
    QTest::mouseClick(pages[0].ButtonDown, Qt::LeftButton);
    QTest::mouseClick(pages[1].ButtonDown, Qt::LeftButton);
    QTest::mouseClick(pages[1].ButtonUp, Qt::LeftButton);
    QCOMPARE(pages[0].FilePath, upsideDown);
    QCOMPARE(pages[2].FilePath, photo);
    // Each mark as its page comes in, on its own tile only.
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 3, kReadingWaitMs);
    QCOMPARE(MarkedCount(*form_.get()), 3);
    for (const TextPage& page : read)
        QVERIFY(page.quarterTurns == 0 && page.page == -1);

    // The sideways page turned: its mark goes until it is read as it now stands.
    TurnRight(1);
    QCOMPARE(pages[1].quarterTurns, 1);
    QVERIFY(!Marked(pages[1]));
    QVERIFY(Marked(pages[0]) && Marked(pages[2]));
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 4, kReadingWaitMs);
    QCOMPARE(read.last(), (TextPage{sideways, 1, -1}));
    QVERIFY(Marked(pages[1]));
    // Undone: the text read before is known, the mark there at once.
    QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pages[1].quarterTurns, 0);
    QVERIFY(Marked(pages[1]));
    // A page deleted and brought back keeps its text too.
    QTest::mouseClick(pages[2].ButtonDel, Qt::LeftButton);
    QCOMPARE(pages.PageCount(), 2);
    QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pages.PageCount(), 3);
    QCOMPARE(pages[2].FilePath, photo);
    QVERIFY(Marked(pages[2]));

    const QString pdf = Path(QStringLiteral("moved.pdf"));
    form_->SaveDialog.fileName = pdf;
    QCOMPARE(form_.Click(QStringLiteral("ButtonSaveAsPdf"), {SaveAs()}).size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(read.size(), 4); // nothing read again, by the save or after
    const QString found =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).simplified();
    // In the order the pages now stand: the upside-down page, the sideways one, the photo.
    const qsizetype euro = found.indexOf(QStringLiteral("The (quick) [brown] {fox} jumps!"));
    const QString photoStart = QStringLiteral("This is a lot of 12 point text");
    QVERIFY2(euro >= 0 && found.indexOf(photoStart) > euro, qPrintable(found));
    QCOMPARE(found.count(photoStart), 2);
}

// A PDF document's page goes in with its own text, read from nothing: its tile gets no
// mark ("Text read" would tell of a reading that was not made) and its text is not
// laid on it a second time.
void TestSearchableWindow::aPdfPageKeepsItsOwnTextWithoutAMark()
{
    QVERIFY(form_.Show());
    Choice()->setCurrentText(QStringLiteral("Searchable: eng"));
    auto* text = form_->findChild<SearchableText*>();
    QVERIFY(text);
    QList<TextPage> read;
    connect(text, &SearchableText::TextIn, this, [&read](const TextPage& page) { read.append(page); });
    const QString photo = Path(QStringLiteral("photo.jpg"));
    QVERIFY(DropUrls(form_.get(), FileUrls({photo})));
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, kReadingWaitMs);
    const QString own = Path(QStringLiteral("own.pdf"));
    form_->SaveDialog.fileName = own;
    QCOMPARE(form_.Click(QStringLiteral("ButtonSaveAsPdf"), {SaveAs()}).size(), 1);

    QVERIFY(DropUrls(form_.get(), FileUrls({own})));
    const PageList& pages = form_->Pages();
    QTRY_COMPARE(pages.PageCount(), 2);
    QCOMPARE(pages[1].FilePath, QFile::encodeName(own));
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 2, kReadingWaitMs);
    QCoreApplication::processEvents();
    QVERIFY(Marked(pages[0]));
    QVERIFY(!Marked(pages[1]));

    const QString both = Path(QStringLiteral("both.pdf"));
    form_->SaveDialog.fileName = both;
    QCOMPARE(form_.Click(QStringLiteral("ButtonSaveAsPdf"), {SaveAs()}).size(), 1);
    const QString found =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), both, QStringLiteral("-")}).simplified();
    QCOMPARE(found.count(QStringLiteral("This is a lot of 12 point text")), 2);
}

// A page whose recogniser went past its limit keeps its picture and gets no mark ("Text
// read" would tell of a text that is not there); the save tells of it once, names it,
// and saves it without text.
void TestSearchableWindow::aPageReadTooLongGetsNoMark()
{
    SearchableText::SetTimeLimit(std::chrono::milliseconds(1));
    QVERIFY(form_.Show());
    Choice()->setCurrentText(QStringLiteral("Searchable: eng"));
    auto* text = form_->findChild<SearchableText*>();
    QVERIFY(text && text->Recognition());
    QList<TextPage> read;
    connect(text, &SearchableText::TextIn, this, [&read](const TextPage& page) { read.append(page); });
    const QString photo = Path(QStringLiteral("photo.jpg"));
    QVERIFY(DropUrls(form_.get(), FileUrls({photo})));
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, kReadingWaitMs);
    QCOMPARE(text->Recognition()->ResultOf(read[0]), PageTexts::Result::TimedOut);
    QCoreApplication::processEvents();
    QCOMPARE(form_->Pages().PageCount(), 1);
    QVERIFY(!Marked(form_->Pages()[0]));

    const QString slow = Path(QStringLiteral("slow.pdf"));
    form_->SaveDialog.fileName = slow;
    const QList<SeenModal> seen = form_.Click(QStringLiteral("ButtonSaveAsPdf"),
                                              {SaveAs(), Press(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].kind, QStringLiteral("message box"));
    QVERIFY2((seen[1].text + seen[1].details).contains(QStringLiteral("photo.jpg")),
             qPrintable(seen[1].text));
    QVERIFY(QFile::exists(slow));
    QCOMPARE(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), slow, QStringLiteral("-")}).simplified(),
        QString());
    QVERIFY(!Marked(form_->Pages()[0]));
}

FOLIVANE_IMAGING_TEST_MAIN(TestSearchableWindow)
#include "tst_searchablewindow.moc"
