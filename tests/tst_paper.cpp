// Pages on A4 or Letter: chosen in the main window's "Page size" box and remembered,
// or given on the command line; each picture fitted whole and centred within the
// margin, a JPEG's own data unchanged. Checked with poppler and its pdfimages.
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
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestPaper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void choiceStandsInTheBottomRowAndIsRemembered();
    void windowSavesOnThePaperChosen_data();
    void windowSavesOnThePaperChosen();
    void commandLineTakesThePaper_data();
    void commandLineTakesThePaper();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void VerifyPages(const QString& pdf, const QString& paper);

    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

constexpr double kMargin = 10 / 25.4 * 72;

QSizeF Sheet(const QString& paper, bool landscape)
{
    const QSizeF portrait = paper == "A4" ? QSizeF(595.28, 841.89) : QSizeF(612, 792);
    return landscape ? portrait.transposed() : portrait;
}

// The part of a page rendered at 72 dpi that is not white.
QRect Drawn(const QImage& page)
{
    QRect drawn;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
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
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

} // namespace

void TestPaper::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // settings of the test's own
    QVERIFY(dir_.isValid());
    QSettings(QStringLiteral("Folivane"), QStringLiteral("Folivane")).clear();
    // A wide photograph, a tall picture and a small one, which grows to the sheet.
    QVERIFY(WritePhotoLike(QFile::encodeName(Path("wide.jpg")), QSize(800, 600), 3));
    QVERIFY(WriteCanvas(Path("tall.png"), 300, 900, "navy"));
    QVERIFY(WriteCanvas(Path("small.png"), 40, 30, "maroon"));
}

void TestPaper::cleanup()
{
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
    QCOMPARE(items, QStringList({"Picture size", "A4", "Letter"}));
    QCOMPARE(combo->currentText(), "Picture size");
    QCOMPARE(form_->PagePaper(), Paper::Picture);
    QCOMPARE(combo->font(), form_->font());
    QCOMPARE(label->font(), form_->font());
    // Between "Clear all" and "Save as PDF", whose places stay.
    const QRect clear = form_->findChild<QPushButton*>("ButtonClearAll")->geometry();
    const QRect save = form_->findChild<QPushButton*>("ButtonSaveAsPdf")->geometry();
    QCOMPARE(clear, QRect(200, 452, 97, 25));
    QCOMPARE(save, QRect(568, 452, 209, 41));
    for (const QRect& placed : {label->geometry(), combo->geometry()}) {
        QVERIFY(placed.left() > clear.right());
        QVERIFY(placed.right() < save.left());
        QVERIFY(placed.top() >= 452 && placed.bottom() <= 477);
    }
    QVERIFY(label->geometry().right() < combo->geometry().left());

    combo->setCurrentIndex(2);
    QCOMPARE(form_->PagePaper(), Paper::Letter);
    form_.reset();
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(form_->findChild<QComboBox*>("ComboPageSize")->currentText(), "Letter");
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentIndex(0);
}

void TestPaper::VerifyPages(const QString& pdf, const QString& paper)
{
    const QList<QSize> pictures = {{800, 600}, {300, 900}, {40, 30}};
    QCOMPARE(PdfPageCount(pdf), 3);
    for (int i = 0; i < 3; ++i) {
        const bool landscape = pictures[i].width() > pictures[i].height();
        const QSizeF sheet = Sheet(paper, landscape);
        const QSizeF size = PdfPageSize(pdf, i);
        QVERIFY2(
            qAbs(size.width() - sheet.width()) < 0.01 && qAbs(size.height() - sheet.height()) < 0.01,
            qPrintable(QStringLiteral("page %1: %2 x %3").arg(i + 1).arg(size.width()).arg(size.height())));
        // Whole, centred, as large as fits within the margin, its shape kept.
        const QRect drawn = Drawn(RenderPdfPage(pdf, i));
        const double scale = std::min((sheet.width() - 2 * kMargin) / pictures[i].width(),
                                      (sheet.height() - 2 * kMargin) / pictures[i].height());
        const QSizeF expected = QSizeF(pictures[i]) * scale;
        QVERIFY2(
            qAbs(drawn.width() - expected.width()) <= 2 && qAbs(drawn.height() - expected.height()) <= 2,
            qPrintable(
                QStringLiteral("page %1 drawn %2 x %3").arg(i + 1).arg(drawn.width()).arg(drawn.height())));
        QVERIFY(qAbs(drawn.center().x() + 0.5 - sheet.width() / 2) <= 1.5);
        QVERIFY(qAbs(drawn.center().y() + 0.5 - sheet.height() / 2) <= 1.5);
        QVERIFY(drawn.left() >= kMargin - 1 && drawn.top() >= kMargin - 1);
    }
    // The photograph is the file's own JPEG data, byte for byte.
    QTemporaryDir images;
    const QStringList files = ImageFiles(pdf, images.path());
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
    QTRY_COMPARE(form_->Pages().PageCount(), 3);
    const QString pdf = Path(paper + ".pdf");
    form_->SaveDialog.fileName = pdf;
    const QList<SeenModal> seen = AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    QCOMPARE(seen.size(), 1);
    VerifyPages(pdf, paper);
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentIndex(0);
}

void TestPaper::commandLineTakesThePaper_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("paper"); // empty: refused
    QTest::newRow("--paper a4") << QStringList{"--paper", "a4"} << "A4";
    QTest::newRow("--paper=LETTER") << QStringList{"--paper=LETTER"} << "Letter";
    QTest::newRow("--paper Picture") << QStringList{"--paper", "Picture"} << "picture";
    QTest::newRow("--paper b5") << QStringList{"--paper", "b5"} << "";
}

void TestPaper::commandLineTakesThePaper()
{
    QFETCH(QStringList, options);
    QFETCH(QString, paper);
    const QString pdf = Path("line.pdf");
    QFile::remove(pdf);
    QProcess run;
    run.start(QStringLiteral(FOLIVANE_EXECUTABLE),
              options + QStringList{"-o", pdf, Path("wide.jpg"), Path("tall.png"), Path("small.png")});
    QVERIFY(run.waitForFinished(120000));
    if (paper.isEmpty()) {
        QCOMPARE(run.exitCode(), 2);
        QVERIFY(run.readAllStandardError().contains("b5"));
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
    VerifyPages(pdf, paper);
}

FOLIVANE_IMAGING_TEST_MAIN(TestPaper)

#include "tst_paper.moc"
