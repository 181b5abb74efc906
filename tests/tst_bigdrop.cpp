// A drop of many files on the real main window: the thumbnails are decoded on worker
// threads, yet the tiles come as a one-by-one intake makes them, in drop order, and what
// failed is told at the end in one box, in drop order.
#include "Colours.h"
#include "Drops.h"
#include "GatedFile.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "Pictures.h"
#include "ShownMainWindow.h"
#include "ThumbnailFit.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestBigDrop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tilesFollowTheDropOrderAndOneBoxListsTheFailures();
    void aDropOfTwoThousandFilesHalfBadShowsOneBox();
    void aSecondDropComesAfterTheWholeFirst();
    void aSlowDropShowsItsProgress_data();
    void aSlowDropShowsItsProgress();

private:
    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

enum class Kind { Picture, Rejected, Unreadable };

struct Dropped {
    QString path;
    Kind kind;
    QSize size;
    QColor colour;
};

const char* const kColours[] = {"red", "lime", "blue", "yellow", "magenta", "cyan", "white", "black"};

// Thirty names as a user might drop them from a folder: photos and screenshots of many
// sizes, with a few names the intake refuses and a few files it cannot read among them.
QList<Dropped> MakeDrop(const QTemporaryDir& dir, const QString& prefix, int count)
{
    QList<Dropped> drop;
    for (int i = 0; i < count; ++i) {
        const QString base = dir.filePath(QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
        if (i % 10 == 3) {
            drop.append({base + ".txt", Kind::Rejected, {}, {}});
            continue;
        }
        if (i % 10 == 7) {
            QFile damaged(base + ".jpg");
            if (damaged.open(QIODevice::WriteOnly))
                damaged.write("\xff\xd8\xff\xe0 not a whole picture");
            drop.append({base + ".jpg", Kind::Unreadable, {}, {}});
            continue;
        }
        const QSize size(300 + 97 * i, 2400 - 61 * i);
        const char* colour = kColours[i % 8];
        const QString path = base + (i % 2 ? ".png" : ".jpg");
        if (!WriteCanvas(path, size.width(), size.height(), colour))
            return {};
        drop.append({path, Kind::Picture, size, QColor(QString::fromLatin1(colour))});
    }
    return drop;
}

// The texts of the boxes seen, each with its details.
QStringList TextsOf(const QList<SeenModal>& boxes)
{
    QStringList texts;
    for (const SeenModal& box : boxes)
        texts << (box.details.isEmpty() ? box.text : box.text + "\n--\n" + box.details);
    return texts;
}

// What TextsOf gives for the one box of a drop whose failures are `failures`.
QStringList OneBoxFor(const QStringList& failures)
{
    if (failures.size() < 2)
        return failures;
    return {QStringLiteral("Problems with %1 of the dropped files. The details list each with its reason.")
                .arg(failures.size())
            + "\n--\n" + failures.join("\n\n")};
}

QStringList PathsOf(const QList<Dropped>& drop)
{
    QStringList paths;
    for (const Dropped& item : drop)
        paths.append(item.path);
    return paths;
}

// Runs `script` once, from the event loop, when the progress dialog shows with no box
// over it: the drop is then being handled beneath.
class WhenProgressShows {
public:
    WhenProgressShows(QWidget* window, std::function<void(QProgressDialog*)> script)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, window, script] {
            auto* progress = window->findChild<QProgressDialog*>();
            if (ran_ || !progress || !progress->isVisible() || QApplication::activeModalWidget() != progress)
                return;
            ran_ = true;
            script(progress);
        });
        timer_.start();
    }
    bool Ran() const { return ran_; }

private:
    QTimer timer_;
    bool ran_ = false;
};

} // namespace

void TestBigDrop::init()
{
    QVERIFY(dir_.isValid());
    QVERIFY(form_.Show("TheMainWindow"));
}

void TestBigDrop::cleanup()
{
    form_.reset();
}

void TestBigDrop::tilesFollowTheDropOrderAndOneBoxListsTheFailures()
{
    const QList<Dropped> drop = MakeDrop(dir_, QStringLiteral("a"), 30);
    QCOMPARE(drop.size(), 30);
    QStringList expectedTexts;
    QList<QByteArray> expectedPaths;
    for (const Dropped& item : drop) {
        if (item.kind == Kind::Rejected) {
            expectedTexts << QStringLiteral("Invalid file type");
            continue;
        }
        if (item.kind == Kind::Unreadable)
            expectedTexts << ExpectedReadError(QFile::encodeName(item.path));
        expectedPaths << QFile::encodeName(item.path);
    }

    QList<int> pagesAtBox;
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] {
            QVERIFY(DropUrls(form_.get(), FileUrls(PathsOf(drop))));
            QTRY_COMPARE(form_->Pages().PageCount(), int(expectedPaths.size()));
            QTRY_VERIFY(TakesDrops(form_.get()));
        },
        [&](const SeenModal&) { pagesAtBox << form_->Pages().PageCount(); });

    QCOMPARE(TextsOf(boxes), OneBoxFor(expectedTexts));
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    // The box comes once the drop is done, every tile there.
    QCOMPARE(pagesAtBox, QList<int>{int(expectedPaths.size())});
    QCOMPARE(form_->Pages().FilePaths(), expectedPaths);

    int slot = 0;
    for (const Dropped& item : drop) {
        if (item.kind == Kind::Rejected)
            continue;
        const PageEntry& entry = form_->Pages()[slot];
        QCOMPARE(entry.LabelNumber->text(), QStringLiteral("%1.").arg(slot + 1));
        if (item.kind == Kind::Unreadable) {
            QCOMPARE(entry.ImageThumb->size(), QSize(105, 105));
        } else {
            const QSize fitted = FitThumbnail(item.size.width(), item.size.height());
            QCOMPARE(entry.ImageThumb->size(), fitted);
            const QImage shown = entry.ImageThumb->pixmap().toImage();
            const QColor centre = shown.pixelColor(fitted.width() / 2, fitted.height() / 2);
            QVERIFY2(ColourDistance(centre, item.colour) <= 12,
                     qPrintable(QStringLiteral("tile %1 shows %2").arg(slot + 1).arg(centre.name())));
        }
        ++slot;
    }
}

void TestBigDrop::aDropOfTwoThousandFilesHalfBadShowsOneBox()
{
    // A thousand small pictures, each followed by a file that is not one: one click.
    QList<QByteArray> good;
    QStringList paths;
    QStringList failures;
    for (int i = 0; i < 1000; ++i) {
        const QString picture = dir_.filePath(QStringLiteral("many%1.png").arg(i, 4, 10, QLatin1Char('0')));
        const QString bad = dir_.filePath(QStringLiteral("many%1b.png").arg(i, 4, 10, QLatin1Char('0')));
        if (i == 0)
            QVERIFY(WriteCanvas(picture, 8, 6, "red"));
        else
            QVERIFY(QFile::copy(dir_.filePath(QStringLiteral("many0000.png")), picture));
        QFile damaged(bad);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\x89PNG\r\n\x1a\n but nothing after the signature");
        damaged.close();
        paths << picture << bad;
        good << QFile::encodeName(picture) << QFile::encodeName(bad);
        failures << ExpectedReadError(QFile::encodeName(bad));
    }
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls(paths)));
        QTRY_COMPARE_WITH_TIMEOUT(form_->Pages().PageCount(), 2000, 120000);
        QTRY_VERIFY(TakesDrops(form_.get()));
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(TextsOf(boxes), OneBoxFor(failures));
    QCOMPARE(form_->Pages().FilePaths(), good);
}

void TestBigDrop::aSecondDropComesAfterTheWholeFirst()
{
    // A second drop after the first comes after all of it, however the decoding of the
    // two was spread over the threads.
    const QList<Dropped> first = MakeDrop(dir_, QStringLiteral("b"), 12);
    const QList<Dropped> second = MakeDrop(dir_, QStringLiteral("c"), 12);
    QList<QByteArray> expected;
    for (const QList<Dropped>* drop : {&first, &second}) {
        for (const Dropped& item : *drop) {
            if (item.kind != Kind::Rejected)
                expected << QFile::encodeName(item.path);
        }
    }
    AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls(PathsOf(first))));
        QVERIFY(DropUrls(form_.get(), FileUrls(PathsOf(second))));
        QTRY_COMPARE(form_->Pages().PageCount(), int(expected.size()));
    });
    QCOMPARE(form_->Pages().FilePaths(), expected);
}

void TestBigDrop::aSlowDropShowsItsProgress_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("waited for") << false;
    QTest::newRow("cancelled") << true;
}

void TestBigDrop::aSlowDropShowsItsProgress()
{
    // One picture in the middle of the drop cannot be read until the test lets it: the
    // tiles before it come at once, the progress shows, and the rest follows in order,
    // or, after Cancel, never comes.
    QFETCH(bool, cancel);
    const QList<Dropped> drop = MakeDrop(dir_, QString::fromLatin1(cancel ? "e" : "d"), 30);
    QCOMPARE(drop.size(), 30);
    constexpr int kGated = 11;
    QCOMPARE(drop[kGated].kind, Kind::Picture);
    GatedFile gate(drop[kGated].path);
    QVERIFY(gate.IsValid());
    QList<QByteArray> before;
    QList<QByteArray> all;
    QStringList textsBefore;
    QStringList allTexts;
    for (int i = 0; i < drop.size(); ++i) {
        const Dropped& item = drop[i];
        if (item.kind != Kind::Picture) {
            const QString text = item.kind == Kind::Rejected
                                     ? QStringLiteral("Invalid file type")
                                     : ExpectedReadError(QFile::encodeName(item.path));
            allTexts << text;
            if (i < kGated)
                textsBefore << text;
        }
        if (item.kind != Kind::Rejected) {
            all << QFile::encodeName(item.path);
            if (i < kGated)
                before << QFile::encodeName(item.path);
        }
    }

    const WhenProgressShows script(form_.get(), [&](QProgressDialog* progress) {
        const OpenGateOnExit opens{gate};
        QTRY_COMPARE(form_->Pages().FilePaths(), before);
        QCOMPARE(progress->labelText(),
                 QStringLiteral("Adding picture %1 of %2").arg(before.size() + 1).arg(all.size()));
        QCOMPARE(progress->findChild<QProgressBar*>()->value(), int(before.size()));
        QCOMPARE(progress->maximum(), int(all.size()));
        // Nothing more can be dropped meanwhile.
        QVERIFY(!TakesDrops(form_.get()));
        if (cancel) {
            progress->findChild<QPushButton*>()->click();
            QCOMPARE(progress->labelText(), QStringLiteral("Cancelling"));
        }
    });
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls(PathsOf(drop))));
        QTRY_VERIFY(script.Ran());
        QTRY_VERIFY(TakesDrops(form_.get()));
    });
    // The failures met before Cancel are still told; none after it.
    QCOMPARE(TextsOf(boxes), OneBoxFor(cancel ? textsBefore : allTexts));
    QCOMPARE(form_->Pages().FilePaths(), cancel ? before : all);
    QVERIFY(!form_->findChild<QProgressDialog*>());
}

FOLIVANE_IMAGING_TEST_MAIN(TestBigDrop)
#include "tst_bigdrop.moc"
