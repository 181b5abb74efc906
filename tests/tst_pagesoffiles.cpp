// Files of several pages on the real main window: a PDF document one tile per page, each
// moved, turned, deleted and brought back on its own, the save following the tiles, an
// encrypted one asking for its password; a multi-page TIFF one tile that says how many
// pages it holds until it is split into pages.
#include "AutoScrollBox.h"
#include "Drops.h"
#include "GatedFile.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "SamplePdfs.h"
#include "ShownMainWindow.h"
#include "TileButton.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestPagesOfFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachPageIsATileOfItsOwn();
    void anEncryptedDocumentAsksForItsPassword_data();
    void anEncryptedDocumentAsksForItsPassword();
    void anUnreadableDocumentIsRefusedInPlainWords();
    void aDocumentOfTooManyPagesIsToldSo();
    void aPageFoundUnreadableWhenDrawnIsLeftOutOfTheCount();
    void aDropOfADocumentsPagesCountsPages();
    void aLongDocumentsPagesInViewAreDrawnFirst();
    void documentsThatTakeAllTheyCanLeaveTheWindowWorking();
    void aDocumentSlowToOpenShowsTheDropsProgress_data();
    void aDocumentSlowToOpenShowsTheDropsProgress();
    void aMultiPageTiffIsSplitIntoPages();
    void aFilesCountOfPagesStandsClearOfItsPicture_data();
    void aFilesCountOfPagesStandsClearOfItsPicture();
    void aFolderGivesItsDocumentsPages();
    void anAnimationIsSplitIntoItsFramesAsTheyShow();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    static QString Text(const QString& path, int page);

    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

ModalAnswer TypePassword(const QString& password)
{
    return [password](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog)
            return false;
        if (password.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(password);
            dialog->accept();
        }
        return true;
    };
}

// A PDF document of the objects given (the first the catalogue), written as they are
// with a cross-reference table of their places.
bool WriteObjects(const QString& path, const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> places;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        places.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype place : places)
        pdf += QByteArray::number(place).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}

// A document of `count` empty pages of 100 x 100 points, the page tree of one node.
bool WriteEmptyPages(const QString& path, int count)
{
    QByteArray kids;
    for (int page = 0; page < count; ++page)
        kids += QByteArray::number(page + 3) + " 0 R ";
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count)
                                  + " /MediaBox [0 0 100 100] >>"};
    for (int page = 0; page < count; ++page)
        objects.append("<< /Type /Page /Parent 2 0 R >>");
    return WriteObjects(path, objects);
}

QMenu* OpenMenu()
{
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
    return menu;
}

} // namespace

void TestPagesOfFiles::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(WriteCanvas(Path("first.png"), 400, 300, "red"));
    QVERIFY(WriteCanvas(Path("last.png"), 300, 600, "blue"));
    QVERIFY(WriteSamplePdf(
        Path("three.PDF"),
        {{{595, 842}, 0, "Page one"}, {{842, 595}, 90, "Page two"}, {{400, 300}, 0, "Page three"}}));
    QVERIFY(WriteFrames(Path("moving.gif"), {{{80, 60}, "red"}, {{80, 60}, "lime"}}));
    QVERIFY(WriteFrames(Path("scans.tif"), {{{80, 60}, "red"}, {{60, 80}, "lime"}, {{100, 50}, "blue"}}));
    QVERIFY(WriteSamplePdf(Path("locked.pdf"), {{{300, 300}, 0, "Locked one"}, {{300, 300}, 0, "Locked two"}},
                           false, SampleEncryption::R6));
}

void TestPagesOfFiles::init()
{
    QVERIFY(form_.Show("TheMainWindow"));
}

void TestPagesOfFiles::cleanup()
{
    form_.reset();
}

QString TestPagesOfFiles::Text(const QString& path, int page)
{
    QProcess text;
    const QString number = QString::number(page + 1);
    text.start(QStringLiteral("pdftotext"), {"-f", number, "-l", number, path, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

void TestPagesOfFiles::eachPageIsATileOfItsOwn()
{
    const PageList& pages = form_->Pages();
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("first.png"), Path("three.PDF"), Path("last.png")})));
    QTRY_COMPARE(pages.PageCount(), 5);
    const QByteArray document = QFile::encodeName(Path("three.PDF"));
    QCOMPARE(pages[1].FilePath, document);
    for (int page = 0; page < 3; ++page)
        QCOMPARE(pages[1 + page].pageInFile, page);
    // Each tile shows its page, drawn as it stands: the second page turned upright.
    QCOMPARE(pages[1].ImageThumb->size(), QSize(106, 150));
    QCOMPARE(pages[2].ImageThumb->size(), QSize(106, 150));
    QCOMPARE(pages[3].ImageThumb->size(), QSize(200, 150));
    // Drawn after the tile stands.
    QTRY_VERIFY(!pages[1].thumbnailToCome);
    const QImage blueCorner = pages[1].ImageThumb->pixmap().toImage();
    QCOMPARE(QColor(blueCorner.pixel(4, blueCorner.height() - 4)), QColor(Qt::blue));

    // Page two to the end, turned there; page one deleted and brought back.
    QTest::mouseClick(pages[2].ButtonDown, Qt::LeftButton);
    QTest::mouseClick(pages[3].ButtonDown, Qt::LeftButton);
    QCOMPARE(pages[4].pageInFile, 1);
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      pages[4].ImageThumb->mapTo(form_.get(), QPoint(20, 20)));
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    for (QAction* action : menu->actions()) {
        if (action->text() == "Turn right")
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(pages[4].quarterTurns, 1);
    QCOMPARE(pages[4].ImageThumb->size(), QSize(200, 141));
    QTest::mouseClick(pages[1].ButtonDel, Qt::LeftButton);
    QCOMPARE(pages.PageCount(), 4);
    QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pages.PageCount(), 5);
    QCOMPARE(pages[1].FilePath, document);
    QCOMPARE(pages[1].pageInFile, 0);

    const QString saved = Path("saved.pdf");
    form_->SaveDialog.fileName = saved;
    const QList<SeenModal> seen = AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(PdfPageCount(saved), 5);
    QCOMPARE(Text(saved, 0), QString());
    QCOMPARE(Text(saved, 1), QStringLiteral("Page one"));
    QCOMPARE(Text(saved, 2), QStringLiteral("Page three"));
    QCOMPARE(Text(saved, 4), QStringLiteral("Page two"));
    // Its own quarter turn and the one the window gave it.
    int rotate = -1;
    QCOMPARE(PageWithoutTurn(saved, 4, &rotate), PageWithoutTurn(Path("three.PDF"), 1));
    QCOMPARE(rotate, 180);
    QCOMPARE(PdfPageSize(saved, 4), QSizeF(842, 595));
}

void TestPagesOfFiles::anEncryptedDocumentAsksForItsPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<QString>("told");
    QTest::newRow("the right password") << "secret" << 2 << QString();
    QTest::newRow("a wrong password") << "guess" << 0 << QStringLiteral("The password does not open %1.");
    QTest::newRow("Cancel") << QString() << 0 << QString();
}

void TestPagesOfFiles::anEncryptedDocumentAsksForItsPassword()
{
    QFETCH(QString, password);
    QFETCH(int, tiles);
    QFETCH(QString, told);
    const QList<SeenModal> seen = AnswerModalsDuring(
        [&] {
            QVERIFY(DropUrls(form_.get(), FileUrls({Path("locked.pdf")})));
            QTest::qWait(200);
            QTRY_COMPARE(form_->Pages().PageCount(), tiles);
        },
        {TypePassword(password), Press(QMessageBox::Ok)});
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen[0].kind, QStringLiteral("QInputDialog"));
    QCOMPARE(seen[0].caption, QStringLiteral("Password"));
    QCOMPARE(seen.size(), told.isEmpty() ? 1 : 2);
    if (!told.isEmpty())
        QCOMPARE(seen[1].text, told.arg(Path("locked.pdf")));
    if (tiles == 0)
        return;
    QCOMPARE(form_->Pages()[1].password, QByteArray("secret"));
    const QString saved = Path("unlocked.pdf");
    form_->SaveDialog.fileName = saved;
    AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    QCOMPARE(PdfPageCount(saved), 2);
    QCOMPARE(Text(saved, 1), QStringLiteral("Locked two"));
}

void TestPagesOfFiles::anUnreadableDocumentIsRefusedInPlainWords()
{
    QFile notPdf(Path("letter.pdf"));
    QVERIFY(notPdf.open(QIODevice::WriteOnly));
    notPdf.write("Dear diary,\n");
    notPdf.close();
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("letter.pdf"), Path("first.png")})));
        QTRY_COMPARE(form_->Pages().PageCount(), 1);
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("%1 could not be read: it is not a PDF document, or it is damaged "
                                           "beyond repair.")
                                .arg(Path("letter.pdf")));
}

void TestPagesOfFiles::aDocumentOfTooManyPagesIsToldSo()
{
    // More pages than the window takes: told as what it is, not as unreadable.
    QVERIFY(WriteEmptyPages(Path("endless.pdf"), 100001));
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("endless.pdf"), Path("first.png")})));
        QTRY_COMPARE_WITH_TIMEOUT(form_->Pages().PageCount(), 1, 30000);
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("%1 has more than 100000 pages, more than this program takes.")
                                .arg(Path("endless.pdf")));
}

void TestPagesOfFiles::aPageFoundUnreadableWhenDrawnIsLeftOutOfTheCount()
{
    // The page tree says two pages, but its second leaf is a number, not a page: the document opens
    // and counts two, the second found unreadable only when its tile is drawn.
    QVERIFY(WriteObjects(Path("half.pdf"),
                         {"<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Pages /Kids [3 0 R 42] /Count 2 /MediaBox [0 0 200 100] >>",
                          "<< /Type /Page /Parent 2 0 R >>"}));
    const PageList& pages = form_->Pages();
    const auto* count = form_->findChild<QLabel*>("LabelPageCount");
    QVERIFY(count);
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("first.png"), Path("half.pdf")})));
        QTRY_COMPARE(pages.PageCount(), 3);
        QTRY_VERIFY(!pages[1].thumbnailToCome && !pages[2].thumbnailToCome);
    });
    // A mark and the count say it; no box comes after the drop has ended.
    QCOMPARE(boxes.size(), 0);
    QVERIFY(pages[1].leftOutReason.isEmpty());
    QVERIFY(!pages[2].leftOutReason.isEmpty());
    QVERIFY(pages[2].ImageThumb->pixmap().isNull());
    QCOMPARE(count->text(), QStringLiteral("2 pages"));
    // Deleting the page left out changes nothing the save writes.
    QTest::mouseClick(pages[2].ButtonDel, Qt::LeftButton);
    QCOMPARE(count->text(), QStringLiteral("2 pages"));
    QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pages.PageCount(), 3);
    QCOMPARE(count->text(), QStringLiteral("2 pages"));
}

void TestPagesOfFiles::aDropOfADocumentsPagesCountsPages()
{
    // A picture that cannot be opened yet comes after the document's pages: the drop's
    // progress counts the tiles as the pages they are.
    QFile::remove(Path("slow.png"));
    QVERIFY(QFile::copy(Path("first.png"), Path("slow.png")));
    GatedFile gate(Path("slow.png"));
    QVERIFY(gate.IsValid());
    bool ran = false;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, [&] {
        auto* progress = form_->findChild<QProgressDialog*>();
        if (ran || !progress || !progress->isVisible() || QApplication::activeModalWidget() != progress)
            return;
        ran = true;
        const OpenGateOnExit opens{gate};
        // The pages wait for the picture's tile, to go in with it.
        QVERIFY2(QRegularExpression(QStringLiteral("^Adding page [1-4] of 4$"))
                     .match(progress->labelText())
                     .hasMatch(),
                 qPrintable(progress->labelText()));
    });
    watch.start();
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("three.PDF"), Path("slow.png")})));
    QTRY_VERIFY(ran);
    QTRY_COMPARE(form_->Pages().PageCount(), 4);
}

void TestPagesOfFiles::aLongDocumentsPagesInViewAreDrawnFirst()
{
    // 72 pages, each a picture of 2000 x 2000 random colours, slow enough to draw that
    // most still wait when the drop has put every tile in place.
    QVERIFY(WriteNoise(Path("noise.png"), 2000));
    QProcess run;
    run.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"-o", Path("noise.pdf"), Path("noise.png")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QStringList copies{"--empty", "--pages"};
    for (int page = 0; page < 72; ++page)
        copies << Path("noise.pdf");
    copies << "--" << Path("long.pdf");
    run.start(QStringLiteral("qpdf"), copies);
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);

    const PageList& pages = form_->Pages();
    QList<int> drawnOrder;
    QSet<int> drawn;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, [&] {
        for (int index = 0; index < pages.PageCount(); ++index)
            if (!pages[index].thumbnailToCome && !drawn.contains(index)) {
                drawn.insert(index);
                drawnOrder.append(index);
            }
    });
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("long.pdf")})));
    QTRY_COMPARE(pages.PageCount(), 72);
    QTRY_VERIFY(!form_->findChild<QProgressDialog*>());
    // Every tile stands at its page's size at once, drawn or not.
    for (int index = 0; index < 72; ++index)
        QCOMPARE(pages[index].ImageThumb->size(), QSize(150, 150));

    // A waiting page deleted and brought back is drawn all the same (its click scrolls
    // the tiles to it).
    QVERIFY(pages[40].thumbnailToCome);
    QTest::mouseClick(pages[40].ButtonDel, Qt::LeftButton);
    QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pages.PageCount(), 72);
    QVERIFY(pages[40].thumbnailToCome);

    // Scrolled to the end: the pages seen there come before those still waiting above.
    auto* area = form_->findChild<platform::AutoScrollBox*>("ScrollBoxTiles");
    QVERIFY(area);
    QCoreApplication::processEvents(); // the pages drawn by now shown
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const int top = area->ScrollPos();
    const int bottom = top + area->viewport()->height();
    watch.start();
    QSet<int> seen;
    int waitingAbove = 0;
    for (int index = 0; index < 72; ++index) {
        if (!pages[index].thumbnailToCome) {
            drawn.insert(index);
            continue;
        }
        const int y = pages[index].PanelTile->y();
        if (y < bottom && y + pages[index].PanelTile->height() > top)
            seen.insert(index);
        else
            ++waitingAbove;
    }
    QVERIFY2(seen.size() >= 6 && waitingAbove >= 20,
             qPrintable(QStringLiteral("%1 seen, %2 above").arg(seen.size()).arg(waitingAbove)));
    QTRY_VERIFY_WITH_TIMEOUT(drawn.size() == 72, 60000);
    // Only those being drawn, or drawn and not yet shown, when the tiles scrolled may come
    // before the last page seen; in page order, every page waiting above would.
    int last = 0;
    for (int place = 0; place < drawnOrder.size(); ++place)
        if (seen.contains(drawnOrder[place]))
            last = place;
    const int before = last + 1 - static_cast<int>(seen.size());
    QVERIFY2(before < waitingAbove / 2, qPrintable(QStringLiteral("%1 of %2").arg(before).arg(waitingAbove)));
    for (int index = 0; index < 72; ++index) {
        QVERIFY(!pages[index].ImageThumb->pixmap().isNull());
        QCOMPARE(pages[index].decodedPixels.size(),
                 QSize(150, 150) * pages[index].decodedPixels.devicePixelRatio());
    }
}

void TestPagesOfFiles::documentsThatTakeAllTheyCanLeaveTheWindowWorking()
{
    for (const HostilePdf kind : {HostilePdf::HugeFont, HostilePdf::HugeImage, HostilePdf::NestedForms})
        QVERIFY(WriteHostilePdf(Path(QStringLiteral("hostile-%1.pdf").arg(static_cast<int>(kind))), kind));
    const PageList& pages = form_->Pages();
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("first.png"), Path("hostile-0.pdf"), Path("hostile-1.pdf"),
                                            Path("hostile-2.pdf"), Path("last.png")})));
    QTRY_COMPARE_WITH_TIMEOUT(pages.PageCount(), 5, 30000);
    QVERIFY(form_->isVisible());
    // Each page a tile at its size, drawn or plain; the window goes on with its work.
    for (int page = 1; page <= 3; ++page)
        QCOMPARE(pages[page].ImageThumb->size(), QSize(112, 150));
    QTest::mouseClick(pages[1].ButtonDel, Qt::LeftButton);
    QCOMPARE(pages.PageCount(), 4);
    const QString saved = Path("hostile-saved.pdf");
    form_->SaveDialog.fileName = saved;
    const QList<SeenModal> seen = AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    QCOMPARE(seen.size(), 1);
    // Their pages go in as they are, copied.
    QCOMPARE(PdfPageCount(saved), 4);
    QProcess check;
    check.start(QStringLiteral("qpdf"), {"--check", saved});
    QVERIFY(check.waitForFinished(60000));
    QCOMPARE(check.exitCode(), 0);
}

void TestPagesOfFiles::aDocumentSlowToOpenShowsTheDropsProgress_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("waited for") << false;
    QTest::newRow("cancelled") << true;
}

void TestPagesOfFiles::aDocumentSlowToOpenShowsTheDropsProgress()
{
    // The document cannot be opened until the test lets it, as on a slow network folder:
    // its pages are counted off the window's thread, the window showing the drop's
    // progress meanwhile; Cancel leaves the whole drop out.
    QFETCH(bool, cancel);
    const QString name = cancel ? QStringLiteral("slow-cancelled.pdf") : QStringLiteral("slow.pdf");
    QFile::remove(Path(name));
    QVERIFY(QFile::copy(Path("three.PDF"), Path(name)));
    GatedFile gate(Path(name));
    QVERIFY(gate.IsValid());
    bool ran = false;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, [&] {
        auto* progress = form_->findChild<QProgressDialog*>();
        if (ran || !progress || !progress->isVisible() || QApplication::activeModalWidget() != progress)
            return;
        ran = true;
        const OpenGateOnExit opens{gate};
        QCOMPARE(progress->labelText(), QStringLiteral("Reading %1").arg(name));
        QCOMPARE(form_->Pages().PageCount(), 0);
        if (cancel)
            progress->findChild<QPushButton*>()->click();
    });
    watch.start();
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("first.png"), Path(name)})));
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!form_->findChild<QProgressDialog*>());
    });
    QCOMPARE(boxes.size(), 0);
    QTRY_COMPARE(form_->Pages().PageCount(), cancel ? 0 : 4);
    if (!cancel)
        QCOMPARE(form_->Pages()[3].pageInFile, 2);
}

void TestPagesOfFiles::aMultiPageTiffIsSplitIntoPages()
{
    const PageList& pages = form_->Pages();
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("first.png"), Path("scans.tif")})));
    QTRY_COMPARE(pages.PageCount(), 2);
    const auto label = [&](int slot) { return pages[slot].PanelTile->findChild<QLabel*>("LabelPages"); };
    QVERIFY(label(1));
    QCOMPARE(label(1)->text(), QStringLiteral("3 pages"));
    QVERIFY(label(1)->isVisible());
    QVERIFY(!label(0));
    // The count under "Save as PDF" counts every picture of the whole file.
    const auto* count = form_->findChild<QLabel*>("LabelPageCount");
    QCOMPARE(count->text(), QStringLiteral("4 pages"));
    // The tile's picture has the keys, as a click gives them.
    pages[1].ImageThumb->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), pages[1].ImageThumb);
    // Turned while whole, each page keeps the turn.
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      pages[1].ImageThumb->mapTo(form_.get(), QPoint(10, 10)));
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    QVERIFY2(items.contains("Split into pages"), qPrintable(items.join(", ")));
    for (QAction* action : menu->actions()) {
        if (action->text() == "Split into pages")
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(pages.PageCount(), 4);
    QCOMPARE(count->text(), QStringLiteral("4 pages"));
    // The keys stay where the file's tile was: on its first page's picture.
    QCOMPARE(QApplication::focusWidget(), pages[1].ImageThumb);
    const QList<QSize> sizes = {{80, 60}, {60, 80}, {100, 50}};
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
    for (int picture = 0; picture < 3; ++picture) {
        QCOMPARE(pages[1 + picture].pageInFile, picture);
        QVERIFY(!label(1 + picture));
        QCOMPARE(pages[1 + picture].ImageThumb->size(), sizes[picture]);
        const QImage shown = pages[1 + picture].ImageThumb->pixmap().toImage();
        QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), colours[picture]);
    }
    // The right-hand menu of a part offers no split.
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      pages[2].ImageThumb->mapTo(form_.get(), QPoint(10, 10)));
    menu = OpenMenu();
    QVERIFY(menu);
    for (QAction* action : menu->actions())
        QVERIFY(action->text() != "Split into pages");
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pages.PageCount(), 2);
    QVERIFY(label(1));
    QCOMPARE(pages[1].pageInFile, -1);
    QTest::keyClick(form_.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(pages.PageCount(), 4);

    // The last page first: the save follows the tiles, each picture a page of its own.
    QTest::mouseClick(pages[3].ButtonUp, Qt::LeftButton);
    QTest::mouseClick(pages[2].ButtonUp, Qt::LeftButton);
    const QString saved = Path("scans.pdf");
    form_->SaveDialog.fileName = saved;
    AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    QCOMPARE(PdfPageCount(saved), 4);
    QCOMPARE(PdfPageSize(saved, 1), QSizeF(100, 50));
    QCOMPARE(PdfPageSize(saved, 2), QSizeF(80, 60));
    QCOMPARE(PdfPageSize(saved, 3), QSizeF(60, 80));
    const QImage third = RenderPdfPage(saved, 3);
    QCOMPARE(QColor(third.pixel(30, 40)), QColor(Qt::green));
}

void TestPagesOfFiles::aFilesCountOfPagesStandsClearOfItsPicture_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QString>("where");
    QTest::newRow("a picture that holds it") << QSize(300, 400) << "on";
    QTest::newRow("a sliver too narrow") << QSize(10, 400) << "beside";
    QTest::newRow("a strip too low") << QSize(400, 8) << "below";
    QTest::newRow("a speck, shown larger yet narrower than its count") << QSize(4, 4) << "beside";
}

void TestPagesOfFiles::aFilesCountOfPagesStandsClearOfItsPicture()
{
    QFETCH(QSize, frame);
    QFETCH(QString, where);
    const QString path = Path(QStringLiteral("frames-%1x%2.tif").arg(frame.width()).arg(frame.height()));
    QVERIFY(WriteFrames(path, QList<Frame>(12, {frame, "blue"})));
    QVERIFY(DropUrls(form_.get(), FileUrls({path})));
    const PageList& pages = form_->Pages();
    QTRY_COMPARE(pages.PageCount(), 1);
    const PageEntry& entry = pages[0];
    QVERIFY(entry.LabelPages);
    QCOMPARE(entry.LabelPages->text(), QStringLiteral("12 pages"));
    const QRect label = entry.LabelPages->geometry();
    const QRect picture = entry.ImageThumb->geometry();
    const QRect frameLine = entry.ShapeFrame->geometry();
    // Within the tile, clear of its number and its buttons.
    QVERIFY(entry.PanelTile->rect().adjusted(3, 3, -3, -3).contains(label));
    for (const QWidget* control :
         {static_cast<const QWidget*>(entry.LabelNumber), static_cast<const QWidget*>(entry.ButtonUp),
          static_cast<const QWidget*>(entry.ButtonDown), static_cast<const QWidget*>(entry.ButtonDel)})
        QVERIFY2(!label.intersects(control->geometry()), qPrintable(control->objectName()));
    if (where == "on") {
        // At the picture's lower right corner, on it.
        QVERIFY(picture.contains(label));
        QCOMPARE(label.bottomRight(), picture.bottomRight());
    } else {
        // Never over the frame's line or the little there is of the picture.
        QVERIFY(!label.intersects(frameLine));
        if (where == "beside")
            QVERIFY(label.left() > frameLine.right() && label.bottom() == picture.bottom());
        else
            QVERIFY(label.top() > frameLine.bottom());
    }
}

void TestPagesOfFiles::aFolderGivesItsDocumentsPages()
{
    QVERIFY(QDir(dir_.path()).mkpath("folder"));
    QVERIFY(QFile::copy(Path("first.png"), Path("folder/a.png")));
    QVERIFY(QFile::copy(Path("three.PDF"), Path("folder/b.Pdf")));
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("folder")})));
    QTRY_COMPARE(form_->Pages().PageCount(), 4);
    const QByteArray document = QFile::encodeName(Path("folder/b.Pdf"));
    QCOMPARE(form_->Pages().FilePaths(),
             (QList<QByteArray>{QFile::encodeName(Path("folder/a.png")), document, document, document}));
    QCOMPARE(form_->Pages()[3].pageInFile, 2);
}

void TestPagesOfFiles::anAnimationIsSplitIntoItsFramesAsTheyShow()
{
    const PageList& pages = form_->Pages();
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("moving.gif")})));
    QTRY_COMPARE(pages.PageCount(), 1);
    QLabel* label = pages[0].PanelTile->findChild<QLabel*>("LabelPages");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("2 pages"));
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      pages[0].ImageThumb->mapTo(form_.get(), QPoint(10, 10)));
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    for (QAction* action : menu->actions()) {
        if (action->text() == "Split into pages")
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(pages.PageCount(), 2);
    const QImage second = pages[1].ImageThumb->pixmap().toImage();
    QCOMPARE(QColor(second.pixel(40, 30)), QColor(Qt::green));
    // Only the second frame, first.
    QTest::mouseClick(pages[0].ButtonDel, Qt::LeftButton);
    const QString saved = Path("frame.pdf");
    form_->SaveDialog.fileName = saved;
    AnswerModalsDuring(
        [&] { QTest::mouseClick(form_->findChild<QPushButton*>("ButtonSaveAsPdf"), Qt::LeftButton); },
        {SaveAs()});
    QCOMPARE(PdfPageCount(saved), 1);
    QCOMPARE(QColor(RenderPdfPage(saved, 0).pixel(40, 30)), QColor(Qt::green));
}

FOLIVANE_IMAGING_TEST_MAIN(TestPagesOfFiles)
#include "tst_pagesoffiles.moc"
