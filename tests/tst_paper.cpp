// Pages on a sheet of paper: chosen in the main window's "Page size" box and its
// "Layout" menu and remembered, or given on the command line; each picture fitted whole
// and centred within the margin, turned as asked, small ones grown or kept, a JPEG's own
// data unchanged. Checked with poppler and its pdfimages.
#include "Drops.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "ShownMainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Tests laying pictures out on sheets of paper, both through the window and by running the program
// on a command line. Three pictures written once into a shared temporary folder are dropped on the
// window or named as arguments, and the PDF that comes out is measured. VerifyPages works out anew
// where each picture should stand and compares that with the rendered pages, helped by Sheet,
// Drawn and ImageFiles. Choices outlive a window through the settings, so tests that change the
// page size in the window set it back at their end.
class TestPaper : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, and cleanup after each test and each data
    // row, failed ones too.
    void initTestCase();
    void cleanup();
    void choiceStandsInTheBottomRowAndIsRemembered();
    void windowSavesOnThePaperChosen_data();
    void windowSavesOnThePaperChosen();
    void commandLineTakesThePaper_data();
    void commandLineTakesThePaper();
    void layoutMenuIsRememberedAndSaved();
    void paperWithoutOutputIsTheWindowsChoice();
    void edgeToEdgeSheetKeepsTheJpeg();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The three pictures' pages on the sheet named, laid out as the rest says.
    void VerifyPages(const QString& pdf, const QString& paper, double marginMm = 10,
                     const QString& orientation = "auto", bool enlarge = true);

    QTemporaryDir dir_;
    // Declared after dir_, so it is destroyed first, while the folder with the pictures still
    // exists.
    ShownMainWindow form_;
};

namespace {

// Gives the sheet in points, 72 to the inch: A4 is 210 mm wide, and 210 / 25.4 * 72 = 595.28. The
// names must be spelt as in the map; for another one value() gives an invalid size, which no page
// matches.
QSizeF Sheet(const QString& paper, bool landscape)
{
    const QMap<QString, QSizeF> portraits = {{"A4", {595.28, 841.89}},
                                             {"A5", {419.53, 595.28}},
                                             {"A3", {841.89, 1190.55}},
                                             {"Letter", {612, 792}},
                                             {"Legal", {612, 1008}}};
    const QSizeF portrait = portraits.value(paper);
    return landscape ? portrait.transposed() : portrait;
}

// The part of a page rendered at 72 dpi that is not white.
QRect Drawn(const QImage& page)
{
    // Starts as a null rectangle, which uniting ignores, so the first dark pixel sets the bounds
    // and later ones widen them. A blank page gives a width and height of 0.
    QRect drawn;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // The limit is a little under white's 255, so the faintest blended pixels at a
            // picture's edge do not count as drawn.
            if (page.pixelColor(x, y).lightness() < 235)
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn;
}

// The images of the PDF as pdfimages writes them out, its own data for a JPEG.
QStringList ImageFiles(const QString& pdf, const QString& folder)
{
    QProcess run;
    run.start(QStringLiteral("pdfimages"), {QStringLiteral("-all"), pdf, folder + QStringLiteral("/image")});
    // waitForFinished() is also false when the tool could not be started, so a missing pdfimages
    // gives an empty list and fails the caller's count of files.
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    QStringList files;
    // pdfimages numbers its files in the order it meets the images, so sorting by name puts the
    // first page's image first; callers rely on that for files[0].
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

// Every stream of the PDF as it is stored, undecoded, as qpdf writes them out.
QList<QByteArray> RawStreams(const QString& pdf)
{
    QTemporaryDir folder;
    QProcess run;
    // The JSON itself goes to standard output and is not wanted; the streams land in files
    // beginning with the prefix given below.
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(QStringLiteral("qpdf"),
              {"--json=2", "--json-key=qpdf", "--decode-level=none", "--json-stream-data=file",
               "--json-stream-prefix=" + folder.filePath("stream"), pdf});
    QList<QByteArray> streams;
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return streams;
    // The bytes are read before the temporary folder goes at the return. Their order does not
    // matter, as the caller only asks whether the photograph is among them.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        streams << ReadBytes(folder.filePath(name));
    return streams;
}

} // namespace

void TestPaper::initTestCase()
{
    // Has to come before the settings are opened and cleared below, or the clearing would fall on
    // the ordinary ones.
    QStandardPaths::setTestModeEnabled(true); // settings of the test's own
    QVERIFY(dir_.isValid());
    QSettings(QStringLiteral("Folivane"), QStringLiteral("Folivane")).clear();
    // A wide photograph, a tall picture and a small one, which grows to the sheet.
    QVERIFY(WritePhotoLike(QFile::encodeName(Path("wide.jpg")), QSize(800, 600), 3));
    // VerifyPages repeats these sizes, so change both together. The colours are dark so that Drawn
    // can tell them from the white sheet.
    QVERIFY(WriteCanvas(Path("tall.png"), 300, 900, "navy"));
    QVERIFY(WriteCanvas(Path("small.png"), 40, 30, "maroon"));
}

void TestPaper::cleanup()
{
    // Closes the window even when a test stopped halfway, so the next one does not begin with it
    // still open.
    form_.reset();
}

void TestPaper::choiceStandsInTheBottomRowAndIsRemembered()
{
    QVERIFY(form_.Show());
    auto* combo = form_->findChild<QComboBox*>("ComboPageSize");
    auto* label = form_->findChild<QLabel*>("LabelPageSize");
    QVERIFY(combo && label);
    QCOMPARE(label->text(), "Page size:");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The order counts too: tests choose by index, where 0 is "Picture size", 1 is A4 and 4 is
    // Letter.
    QCOMPARE(items, QStringList({"Picture size", "A4", "A5", "A3", "Letter", "Legal"}));
    QCOMPARE(combo->currentText(), "Picture size");
    QCOMPARE(form_->PagePaper(), Paper::Picture);
    QCOMPARE(combo->font(), form_->font());
    QCOMPARE(label->font(), form_->font());
    // Between "Clear all" and "Save as PDF", whose places stay.
    const QRect clear = form_->findChild<QPushButton*>("ButtonClearAll")->geometry();
    // QRect::right() is left + width - 1, so "Clear all" ends at 200 + 97 - 1 = 296. With "Save as
    // PDF" starting at 568, the label and the box must lie between 297 and 567.
    const QRect save = form_->findChild<QPushButton*>("ButtonSaveAsPdf")->geometry();
    QCOMPARE(clear, QRect(200, 452, 97, 25));
    QCOMPARE(save, QRect(568, 452, 209, 41));
    for (const QRect& placed : {label->geometry(), combo->geometry()}) {
        QVERIFY(placed.left() > clear.right());
        QVERIFY(placed.right() < save.left());
        QVERIFY(placed.top() >= 452 && placed.bottom() <= 477);
    }
    QVERIFY(label->geometry().right() < combo->geometry().left());
    // The layout button under it, clear of the footer's links and of "Save as PDF"; it
    // means nothing on the picture's own size.
    auto* layout = form_->findChild<QToolButton*>("ButtonLayout");
    QVERIFY(layout);
    QCOMPARE(layout->geometry().left(), label->geometry().left());
    QVERIFY(layout->geometry().top() > combo->geometry().bottom());
    QVERIFY(layout->geometry().right() < save.left());
    for (const QLabel* footer : form_->findChildren<QLabel*>()) {
        // Geometry is relative to the parent, so only labels placed directly in the window can be
        // compared with the button; hidden ones cannot collide with it.
        if (footer->isVisible() && footer != label && footer->parentWidget() == form_.get())
            QVERIFY2(!footer->geometry().intersects(layout->geometry()), qPrintable(footer->objectName()));
    }
    QVERIFY(!layout->isEnabled());

    combo->setCurrentIndex(4);
    QVERIFY(layout->isEnabled());
    QCOMPARE(form_->PagePaper(), Paper::Letter);
    // Closing the window and opening another that keeps the stored settings shows that the choice
    // was saved, not merely held by the first window.
    form_.reset();
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(form_->findChild<QComboBox*>("ComboPageSize")->currentText(), "Letter");
    // Leaves the picture's own size as the remembered choice for the tests that follow.
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentIndex(0);
}

// Expects exactly the wide, the tall and the small picture, in that order. A failing check returns
// only from here: the test is marked as failed, but the caller carries on with its next line.
void TestPaper::VerifyPages(const QString& pdf, const QString& paper, double marginMm,
                            const QString& orientation, bool enlarge)
{
    // Millimetres to points: 10 mm gives 28.35, 20 mm gives 56.69.
    const double kMargin = marginMm / 25.4 * 72;
    // At 72 pixels per inch each: as many points as pixels.
    const QList<QSize> pictures = {{800, 600}, {300, 900}, {40, 30}};
    QCOMPARE(PdfPageCount(pdf), 3);
    for (int i = 0; i < 3; ++i) {
        // With "auto" the wide and the small picture lie on a landscape sheet and the tall one on
        // a portrait sheet; a square one would count as portrait.
        const bool landscape = orientation == "landscape"
                               || (orientation == "auto" && pictures[i].width() > pictures[i].height());
        const QSizeF sheet = Sheet(paper, landscape);
        const QSizeF size = PdfPageSize(pdf, i);
        // The sizes in Sheet are rounded to two decimals, so an exact comparison would fail: A4 is
        // really 595.2756 points wide.
        QVERIFY2(
            qAbs(size.width() - sheet.width()) < 0.01 && qAbs(size.height() - sheet.height()) < 0.01,
            qPrintable(QStringLiteral("page %1: %2 x %3").arg(i + 1).arg(size.width()).arg(size.height())));
        // Whole, centred, as large as fits within the margin, its shape kept.
        const QRect drawn = Drawn(RenderPdfPage(pdf, i));
        // The tighter direction decides. For the 800 x 600 photograph on landscape A4 with 10 mm,
        // the width allows 785.2 / 800 = 0.98 and the height 538.6 / 600 = 0.898, so it is drawn
        // about 718 x 539.
        double scale = std::min((sheet.width() - 2 * kMargin) / pictures[i].width(),
                                (sheet.height() - 2 * kMargin) / pictures[i].height());
        // Caps growth only: the 40 x 30 picture stays that size, while the larger ones are still
        // shrunk to fit.
        if (!enlarge)
            scale = std::min(scale, 1.0);
        const QSizeF expected = QSizeF(pictures[i]) * scale;
        // At 72 dpi a pixel is a point, and an edge may fall inside a pixel on either side, hence
        // the two pixels of slack.
        QVERIFY2(
            qAbs(drawn.width() - expected.width()) <= 2 && qAbs(drawn.height() - expected.height()) <= 2,
            qPrintable(
                QStringLiteral("page %1 drawn %2 x %3").arg(i + 1).arg(drawn.width()).arg(drawn.height())));
        // center() gives a whole pixel index, rounded down; adding 0.5 moves to the middle of that
        // pixel. A picture over pixels 0 to 9 gives 4.5 where its true centre is 5, which the
        // tolerance takes in.
        QVERIFY(qAbs(drawn.center().x() + 0.5 - sheet.width() / 2) <= 1.5);
        QVERIFY(qAbs(drawn.center().y() + 0.5 - sheet.height() / 2) <= 1.5);
        // The right and bottom margins need no check of their own: they follow from the size and
        // the centring just tested.
        QVERIFY(drawn.left() >= kMargin - 1 && drawn.top() >= kMargin - 1);
    }
    // The photograph is the file's own JPEG data, byte for byte.
    QTemporaryDir images;
    const QStringList files = ImageFiles(pdf, images.path());
    // One image a page. A transparency mask stored beside a picture would be written out as a
    // further file and fail this.
    QCOMPARE(files.size(), 3);
    QVERIFY(files[0].endsWith(".jpg"));
    QCOMPARE(ReadBytes(files[0]), ReadBytes(Path("wide.jpg")));
}

void TestPaper::windowSavesOnThePaperChosen_data()
{
    QTest::addColumn<QString>("paper");
    QTest::newRow("A4") << "A4";
    QTest::newRow("Letter") << "Letter";
}

void TestPaper::windowSavesOnThePaperChosen()
{
    QFETCH(QString, paper);
    QVERIFY(form_.Show());
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentText(paper);
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("wide.jpg"), Path("tall.png"), Path("small.png")})));
    // Waits for the pages, which need not be there yet when the drop returns.
    QTRY_COMPARE(form_->Pages().PageCount(), 3);
    const QString pdf = Path(paper + ".pdf");
    // Has to be set before the click, since the save dialog opens during it.
    form_->SaveDialog.fileName = pdf;
    // The click is handed over as a function so that the dialog it opens can be answered while the
    // click is still running. Exactly one modal seen means that the save raised no message box
    // besides the dialog.
    const QList<SeenModal> seen = AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    QCOMPARE(seen.size(), 1);
    VerifyPages(pdf, paper);
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentIndex(0);
}

namespace {

// Picks an entry of the "Layout" button's menu as the user does, by its text.
void Pick(QWidget* window, const char* menuName, const QString& text)
{
    auto* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
    QVERIFY(menu);
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            // For a checkable entry, such as the one about enlarging, trigger() flips the tick
            // rather than setting it, so the result depends on the state before.
            action->trigger();
            return;
        }
    }
    // QFAIL leaves only this function; the calling test goes on, though it is already marked as
    // failed.
    QFAIL(qPrintable(QStringLiteral("no %1 in %2").arg(text, menuName)));
}

} // namespace

void TestPaper::layoutMenuIsRememberedAndSaved()
{
    QVERIFY(form_.Show());
    QCOMPARE(form_->PagesLayout(), PageLayout(Paper::Picture));
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentText("A5");
    Pick(form_.get(), "MenuMargin", "20 mm");
    Pick(form_.get(), "MenuOrientation", "Portrait");
    Pick(form_.get(), "MenuLayout", "Enlarge small pictures to the sheet");
    // Built separately from the window's own layout, with each value changed in the menu.
    // Enlarging is on at first, so picking its entry once turns it off.
    PageLayout expected(Paper::A5);
    expected.marginMm = 20;
    expected.orientation = SheetOrientation::Portrait;
    expected.enlarge = false;
    QCOMPARE(form_->PagesLayout(), expected);
    form_.reset();
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(form_->PagesLayout(), expected);
    QCOMPARE(form_->findChild<QComboBox*>("ComboPageSize")->currentText(), "A5");
    // Gives the text of the first ticked entry, or an empty string when none is ticked, which then
    // fails the comparison.
    const auto checked = [this](const char* name) {
        for (QAction* action : form_->findChild<QMenu*>(QString::fromLatin1(name))->actions()) {
            if (action->isChecked())
                return action->text();
        }
        return QString();
    };
    QCOMPARE(checked("MenuMargin"), "20 mm");
    QCOMPARE(checked("MenuOrientation"), "Portrait");
    QVERIFY(!form_->findChild<QAction*>("ActionEnlarge")->isChecked());

    QVERIFY(DropUrls(form_.get(), FileUrls({Path("wide.jpg"), Path("tall.png"), Path("small.png")})));
    QTRY_COMPARE(form_->Pages().PageCount(), 3);
    const QString pdf = Path("menu.pdf");
    form_->SaveDialog.fileName = pdf;
    AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    // Portrait holds for the wide photograph too: an upright A5 leaves 306.1 points between 20 mm
    // margins, so it is drawn about 306 x 230. The small picture stays 40 x 30.
    VerifyPages(pdf, "A5", 20, "portrait", false);
    form_->ShowPageLayout(PageLayout(Paper::Picture));
    // The box already shows index 0 after the call above, and a combo box signals only a change of
    // index. Going to 1 and back makes a real choice of "Picture size", which is what gets
    // remembered.
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentIndex(1);
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentIndex(0);
    Pick(form_.get(), "MenuLayout", "Enlarge small pictures to the sheet");
    Pick(form_.get(), "MenuMargin", "10 mm");
    Pick(form_.get(), "MenuOrientation", "As the picture");
}

void TestPaper::paperWithoutOutputIsTheWindowsChoice()
{
    // The window opened by the program itself, as a user starts it, with a save asked
    // for by a test of its own would need a display; the start-up's own call is the same.
    QVERIFY(form_.Show());
    // Only the paper and the orientation are asked for; Over takes the rest from the window's
    // present layout, which is why the margin below is still 10 mm.
    LayoutChoices asked;
    asked.paper = Paper::Legal;
    asked.orientation = SheetOrientation::Landscape;
    form_->ShowPageLayout(asked.Over(form_->PagesLayout()));
    QCOMPARE(form_->findChild<QComboBox*>("ComboPageSize")->currentText(), "Legal");
    QCOMPARE(form_->PagesLayout().orientation, SheetOrientation::Landscape);
    QCOMPARE(form_->PagesLayout().marginMm, 10.0);
    // For this run only: the next starts with what was chosen in the window before.
    form_.reset();
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(form_->PagesLayout(), PageLayout(Paper::Picture));
}

void TestPaper::edgeToEdgeSheetKeepsTheJpeg()
{
    // A photograph of A5's shape fills a landscape A5 sheet without a margin.
    const QString photo = Path("a5.jpg");
    // 1419 / 1000 is 1.4190 and the sheet's 595.28 / 419.53 is 1.4189. The width therefore decides
    // the scale, and the height falls only about 0.02 points short of the sheet, far less than a
    // pixel.
    QVERIFY(WritePhotoLike(QFile::encodeName(photo), QSize(1419, 1000), 5));
    const QString pdf = Path("a5.pdf");
    QProcess run;
    run.start(QStringLiteral(FOLIVANE_EXECUTABLE),
              {"--paper", "a5", "--margin", "0", "--orientation", "landscape", "-o", pdf, photo});
    QVERIFY(run.waitForFinished(120000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(PdfPageCount(pdf), 1);
    const QSizeF size = PdfPageSize(pdf, 0);
    QVERIFY2(qAbs(size.width() - 595.28) < 0.01 && qAbs(size.height() - 419.53) < 0.01,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QImage page = RenderPdfPage(pdf, 0);
    // Without a margin the drawn area should be the page itself. The last pixel index is width -
    // 1, so the check against width - 2 leaves one pixel of slack, as on the left and at the top.
    const QRect drawn = Drawn(page);
    // Within a pixel of every edge (rounding at 72 dpi).
    QVERIFY2(drawn.left() <= 1 && drawn.top() <= 1 && drawn.right() >= page.width() - 2
                 && drawn.bottom() >= page.height() - 2,
             qPrintable(QStringLiteral("%1,%2 %3 x %4 of %5 x %6")
                            .arg(drawn.left())
                            .arg(drawn.top())
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(page.width())
                            .arg(page.height())));
    // The image's stream is the file, byte for byte, as pdfimages and qpdf read it.
    QTemporaryDir images;
    const QStringList files = ImageFiles(pdf, images.path());
    QCOMPARE(files.size(), 1);
    QCOMPARE(ReadBytes(files[0]), ReadBytes(photo));
    QVERIFY(RawStreams(pdf).contains(ReadBytes(photo)));
}

void TestPaper::commandLineTakesThePaper_data()
{
    // In a refused row the offending value must be the last option, because the test looks for
    // that one in the error message. The other columns are not used there.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("paper"); // empty: refused, naming the last option's value
    QTest::addColumn<double>("margin");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("enlarge");
    QTest::newRow("--paper a4") << QStringList{"--paper", "a4"} << "A4" << 10.0 << "auto" << true;
    QTest::newRow("--paper=LETTER") << QStringList{"--paper=LETTER"} << "Letter" << 10.0 << "auto" << true;
    // The lower-case "picture" in the paper column is no sheet known to Sheet; it sends the test
    // to its own branch, which compares the pages' shapes.
    QTest::newRow("--paper Picture") << QStringList{"--paper", "Picture"} << "picture" << 10.0 << "auto"
                                     << true;
    QTest::newRow("--paper b5") << QStringList{"--paper", "b5"} << "" << 10.0 << "auto" << true;
    QTest::newRow("--paper=a5") << QStringList{"--paper=a5"} << "A5" << 10.0 << "auto" << true;
    QTest::newRow("--paper A3") << QStringList{"--paper", "A3"} << "A3" << 10.0 << "auto" << true;
    QTest::newRow("--paper legal") << QStringList{"--paper", "legal"} << "Legal" << 10.0 << "auto" << true;
    QTest::newRow("no margin") << QStringList{"--paper", "a4", "--margin", "0"} << "A4" << 0.0 << "auto"
                               << true;
    QTest::newRow("--margin=20, portrait")
        << QStringList{"--paper=a3", "--margin=20", "--orientation=portrait"} << "A3" << 20.0 << "portrait"
        << true;
    QTest::newRow("landscape, not enlarged")
        << QStringList{"--paper", "letter", "--orientation", "LANDSCAPE", "--no-enlarge"} << "Letter" << 10.0
        << "landscape" << false;
    // A margin that is no whole number, 5.5 mm or 15.59 points, with the paper named last, so the
    // options must not depend on their order.
    QTest::newRow("margin 5.5, not enlarged")
        << QStringList{"--no-enlarge", "--margin", "5.5", "--paper", "legal"} << "Legal" << 5.5 << "auto"
        << false;
    QTest::newRow("--margin 60") << QStringList{"--paper", "a4", "--margin", "60"} << "" << 0.0 << "" << true;
    // Here and in the next two rows no paper is given: a bad value is refused all the same.
    QTest::newRow("--margin=-1") << QStringList{"--margin=-1"} << "" << 0.0 << "" << true;
    QTest::newRow("--margin wide") << QStringList{"--margin", "wide"} << "" << 0.0 << "" << true;
    QTest::newRow("--orientation sideways")
        << QStringList{"--orientation", "sideways"} << "" << 0.0 << "" << true;
}

void TestPaper::commandLineTakesThePaper()
{
    QFETCH(QStringList, options);
    QFETCH(QString, paper);
    QFETCH(double, margin);
    QFETCH(QString, orientation);
    QFETCH(bool, enlarge);
    const QString pdf = Path("line.pdf");
    // All rows write to the same name. A PDF left by the row before would make a refused row fail
    // and could pass for the output of a run that wrote nothing.
    QFile::remove(pdf);
    QProcess run;
    run.start(QStringLiteral(FOLIVANE_EXECUTABLE),
              options + QStringList{"-o", pdf, Path("wide.jpg"), Path("tall.png"), Path("small.png")});
    QVERIFY(run.waitForFinished(120000));
    if (paper.isEmpty()) {
        QCOMPARE(run.exitCode(), 2);
        // Takes what follows the last "=", or the whole option when there is none: "--margin=-1"
        // gives "-1" and "b5" stays "b5".
        const QString refused = options.last().section(u'=', -1);
        const QByteArray error = run.readAllStandardError();
        QVERIFY2(error.contains(refused.toUtf8()), error.constData());
        // A refusal must come before any output is written.
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QCOMPARE(run.exitCode(), 0);
    if (paper == "picture") {
        QCOMPARE(PdfPageCount(pdf), 3);
        // Each page the picture's own shape, as without the option.
        QCOMPARE(PdfPageSize(pdf, 0).width() / PdfPageSize(pdf, 0).height(), 800.0 / 600.0);
        QCOMPARE(PdfPageSize(pdf, 1).width() / PdfPageSize(pdf, 1).height(), 300.0 / 900.0);
        return;
    }
    VerifyPages(pdf, paper, margin, orientation, enlarge);
}

FOLIVANE_IMAGING_TEST_MAIN(TestPaper)

#include "tst_paper.moc"
