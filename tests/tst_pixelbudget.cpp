// The pixel budget that keeps parallel decoding within the imaging library's memory.
#include "ImagingTestMain.h"
#include "JpegEncoding.h"
#include "MagickHandles.h"
#include "PagesReadAhead.h"
#include "PdfSlotPages.h"
#include "Pictures.h"
#include "PixelBudget.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <jpeglib.h>

class TestPixelBudget : public QObject {
    Q_OBJECT
private slots:
    void neverHoldsMoreThanItsCapacity_data();
    void neverHoldsMoreThanItsCapacity();
    void whatFitsGoesInBesideTheOthers_data();
    void whatFitsGoesInBesideTheOthers();
    void aPictureLargerThanTheBudgetGoesAlone();
    void aHolderWaitsUntilItIsAlone();
    void aStopEndsEveryWait();
    void aReadAheadWaitsForNoRoomOnceStopped_data();
    void aReadAheadWaitsForNoRoomOnceStopped();
    void countsTheLibrarysPixelBytes();
    void whatIsGivenBackLetsTheNextIn();
    void theDefaultDoesNotGrowWithTheCores();
    void aSavesHeldPagesTakeTheirRoomFromItsPixels_data();
    void aSavesHeldPagesTakeTheirRoomFromItsPixels();
    void theJpegCodersShareIsWhatLibjpegHolds_data();
    void theJpegCodersShareIsWhatLibjpegHolds();
};

void TestPixelBudget::neverHoldsMoreThanItsCapacity_data()
{
    QTest::addColumn<int>("pictureBytes");
    QTest::newRow("photos of which two fit at once") << 96;
    QTest::newRow("screenshots of which many fit at once") << 16;
    QTest::newRow("pictures that exactly fill the budget in threes") << 85;
}

void TestPixelBudget::neverHoldsMoreThanItsCapacity()
{
    QFETCH(int, pictureBytes);
    const std::uint64_t capacity = 256;
    PixelBudget budget(capacity);
    std::atomic<std::uint64_t> held{0};
    std::atomic<std::uint64_t> mostHeld{0};
    std::atomic<int> done{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < 12; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const PixelReservation reservation(budget, static_cast<std::uint64_t>(pictureBytes));
                const std::uint64_t now = held += static_cast<std::uint64_t>(pictureBytes);
                std::uint64_t seen = mostHeld;
                while (now > seen && !mostHeld.compare_exchange_weak(seen, now)) {}
                std::this_thread::yield();
                held -= static_cast<std::uint64_t>(pictureBytes);
                ++done;
            }
        });
    }
    threads.clear();
    QCOMPARE(done.load(), 600);
    QVERIFY(mostHeld <= capacity);
    QCOMPARE(held.load(), std::uint64_t{0});
}

void TestPixelBudget::whatFitsGoesInBesideTheOthers_data()
{
    QTest::addColumn<int>("pictureBytes");
    QTest::newRow("a second photo beside the first") << 96;
    QTest::newRow("a picture that exactly fills what is left") << 128;
}

void TestPixelBudget::whatFitsGoesInBesideTheOthers()
{
    // The budget must be used, not serialised to one picture at a time.
    QFETCH(int, pictureBytes);
    PixelBudget budget(256);
    const PixelReservation first(budget, 128);
    std::atomic<bool> secondIn{false};
    std::jthread second([&] {
        const PixelReservation reservation(budget, static_cast<std::uint64_t>(pictureBytes));
        secondIn = true;
    });
    QTRY_VERIFY(secondIn);
    QCOMPARE(budget.WaitingCount(), 0);
}

void TestPixelBudget::aPictureLargerThanTheBudgetGoesAlone()
{
    // A picture bigger than the whole memory limit must still be read (the library then
    // spills it to disk); refusing it would lose a page.
    // It waits, though, until nothing else is held.
    PixelBudget budget(100);
    auto small = std::make_unique<PixelReservation>(budget, 10);
    std::atomic<bool> bigIn{false};
    std::jthread big([&] {
        const PixelReservation reservation(budget, 500);
        bigIn = true;
    });
    // The big one is seen waiting while the small one is held...
    QTRY_COMPARE(budget.WaitingCount(), 1);
    QVERIFY(!bigIn);
    // ...and goes as soon as it is alone.
    small.reset();
    QTRY_VERIFY(bigIn);
    big.join();
    // And once it has gone, the budget is whole again.
    const PixelReservation full(budget, 100);
}

void TestPixelBudget::aHolderWaitsUntilItIsAlone()
{
    // A read that found no room is tried again once it holds the budget alone.
    PixelBudget budget(100);
    const std::atomic<bool> neverStop{false};
    const PixelReservation mine(budget, 30);
    QVERIFY(!budget.WaitUntilAlone(30, neverStop)); // alone already: no wait

    auto before = std::make_unique<PixelReservation>(budget, 40);
    std::atomic<bool> alone{false};
    std::atomic<bool> waited{false};
    std::jthread reader([&] {
        waited = budget.WaitUntilAlone(30, neverStop);
        alone = true;
    });
    QTest::qWait(100);
    QVERIFY(!alone);
    before.reset();
    QTRY_VERIFY(alone);
    reader.join();
    QVERIFY(waited);

    // A stop ends the wait though others still hold their part.
    const PixelReservation other(budget, 20);
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::jthread stopped([&] {
        budget.WaitUntilAlone(30, stop);
        ended = true;
    });
    QTest::qWait(100);
    QVERIFY(!ended);
    stop = true;
    QTRY_VERIFY(ended);
}

void TestPixelBudget::aStopEndsEveryWait()
{
    PixelBudget budget(100);
    auto held = std::make_unique<PixelReservation>(budget, 80);
    std::atomic<bool> ended{false};
    std::atomic<bool> reserved{true};
    std::jthread waiting([&] {
        const PixelReservation reservation(budget, 50);
        reserved = reservation.Held();
        ended = true;
    });
    QTRY_COMPARE(budget.WaitingCount(), 1);
    budget.Stop();
    QTRY_VERIFY(ended);
    QVERIFY(!reserved);
    // From now on nothing waits, and nothing is held that could be released twice.
    QVERIFY(!PixelReservation(budget, 50).Held());
    const std::atomic<bool> neverStop{false};
    QVERIFY(budget.WaitUntilAlone(10, neverStop));
    held.reset();
}

void TestPixelBudget::aReadAheadWaitsForNoRoomOnceStopped_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled while pages taken and read ahead hold the room") << true;
    QTest::newRow("ended with a page taken and never released, as when its writer throws") << false;
}

void TestPixelBudget::aReadAheadWaitsForNoRoomOnceStopped()
{
    QFETCH(bool, cancelled);
    // A budget of 32 MiB: two pages of 11.5 MB fit, the third of 20.5 MB waits.
    const MagickSizeType memory = MagickGetResourceLimit(MemoryResource);
    const MagickSizeType map = MagickGetResourceLimit(MapResource);
    const auto restored = qScopeGuard([&] {
        MagickSetResourceLimit(MemoryResource, memory);
        MagickSetResourceLimit(MapResource, map);
    });
    QVERIFY(MagickSetResourceLimit(MemoryResource, MagickSizeType(16) << 20) == MagickTrue);
    QVERIFY(MagickSetResourceLimit(MapResource, MagickSizeType(16) << 20) == MagickTrue);
    QCOMPARE(PixelBudget::LibraryMemoryLimit(), std::uint64_t(32) << 20);
    QTemporaryDir dir;
    QList<PageSource> pages;
    for (const int side : {1200, 1200, 1600, 1200}) {
        const QString path = dir.filePath(QStringLiteral("page-%1.png").arg(pages.size()));
        QVERIFY(WriteCanvas(path, side, side, "teal"));
        pages.append({QFile::encodeName(path), 0});
    }
    auto* readAhead = new PagesReadAhead(pages);
    ReadPictures* first = readAhead->Take(0);
    QVERIFY(first && first->read);
    QVERIFY(readAhead->Take(1));
    if (cancelled)
        readAhead->Cancel();
    // The reader waits for the room of the pages held; ending must not wait for it.
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> end = ended->get_future();
    std::thread([readAhead, ended] {
        delete readAhead;
        ended->set_value();
    }).detach();
    if (end.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        qFatal("the read ahead never ended: its reader waits for ever for room");
}

void TestPixelBudget::countsTheLibrarysPixelBytes()
{
    // The library keeps four 16-bit channels per pixel; a 12-megapixel photo is 96 MB.
    QCOMPARE(PixelBudget::PixelBytes(4000, 3000), std::uint64_t{96000000});
    QVERIFY(PixelBudget::LibraryMemoryLimit() > 0);
}

void TestPixelBudget::whatIsGivenBackLetsTheNextIn()
{
    // A picture whose library pixels are let go keeps only its own samples reserved, so
    // that the next one is decoded while it is compressed.
    PixelBudget budget(100);
    PixelReservation first(budget, 80);
    std::atomic<bool> in{false};
    std::jthread next([&] {
        const PixelReservation second(budget, 60);
        in = true;
    });
    QTest::qWait(100);
    QVERIFY(!in);
    first.GiveBack(50);
    QTRY_VERIFY(in);
    next.join();
    // Giving back more than is held gives back what is held, no more.
    first.GiveBack(1000);
    const PixelReservation whole(budget, 100);
    QCOMPARE(budget.WaitingCount(), 0);
}

void TestPixelBudget::theDefaultDoesNotGrowWithTheCores()
{
    const std::uint64_t capacity = PixelBudget::DefaultCapacity();
    QVERIFY(capacity <= (std::uint64_t(512) << 20));
    QVERIFY(capacity <= PixelBudget::LibraryMemoryLimit());
    // Room for a 12-megapixel photo, the library's pixels and ours, wherever possible.
    QVERIFY(capacity >= std::min(std::uint64_t(192) << 20, PixelBudget::LibraryMemoryLimit()));
}

void TestPixelBudget::aSavesHeldPagesTakeTheirRoomFromItsPixels_data()
{
    QTest::addColumn<std::optional<std::uint64_t>>("memoryForPages");
    QTest::newRow("by default") << std::optional<std::uint64_t>();
    QTest::newRow("none") << std::optional<std::uint64_t>(0);
    QTest::newRow("48 MB") << std::optional<std::uint64_t>(std::uint64_t(48) << 20);
    QTest::newRow("more than the pixels") << std::optional<std::uint64_t>(std::uint64_t(4) << 30);
}

// The pages waiting for the join and the pictures being decoded together stay within
// what a save decodes at once, the pages taking at most a quarter of it.
void TestPixelBudget::aSavesHeldPagesTakeTheirRoomFromItsPixels()
{
    QFETCH(std::optional<std::uint64_t>, memoryForPages);
    const std::uint64_t all = PixelBudget::DefaultCapacity();
    const PdfSlotPages pages({}, QDir::tempPath(), memoryForPages);
    if (memoryForPages)
        QCOMPARE(pages.MemoryForPages(), *memoryForPages);
    QVERIFY(pages.PixelCapacity() + std::min(pages.MemoryForPages(), all / 4) <= all);
    QVERIFY(pages.PixelCapacity() >= all - all / 4);
    if (pages.MemoryForPages() <= all / 4)
        QCOMPARE(pages.PixelCapacity() + pages.MemoryForPages(), all);
}

namespace {

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr codec)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(codec->err)->back, 1);
}

// Plain C state only between setjmp and longjmp.
struct Coding {
    JpegFailure failure;
    jpeg_compress_struct target;
    unsigned char* out = nullptr;
    unsigned long outLength = 0;
};

bool Code(Coding& c, const unsigned char* samples, int width, int height, int components, JpegChroma chroma,
          long memory)
{
    if (setjmp(c.failure.back) != 0)
        return false;
    jpeg_mem_dest(&c.target, &c.out, &c.outLength);
    c.target.image_width = JDIMENSION(width);
    c.target.image_height = JDIMENSION(height);
    c.target.input_components = components;
    c.target.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c.target);
    jpeg_set_quality(&c.target, kLossyQuality, TRUE);
    c.target.optimize_coding = TRUE;
    if (components == 3) {
        c.target.comp_info[0].h_samp_factor = chroma == JpegChroma::Full ? 1 : 2;
        c.target.comp_info[0].v_samp_factor = chroma == JpegChroma::HalvedBoth ? 2 : 1;
    }
    c.target.mem->max_memory_to_use = memory;
    jpeg_start_compress(&c.target, TRUE);
    const size_t row = size_t(width) * size_t(components);
    while (c.target.next_scanline < c.target.image_height) {
        auto* line = const_cast<JSAMPROW>(samples + row * c.target.next_scanline);
        jpeg_write_scanlines(&c.target, &line, 1);
    }
    jpeg_finish_compress(&c.target);
    return true;
}

// Whether libjpeg codes the picture as the page's coder does within `memory` bytes: it
// keeps nothing on disk, so coefficients that do not fit fail the coding.
bool CodesWithin(int width, int height, int components, JpegChroma chroma, long memory)
{
    const std::vector<unsigned char> samples(size_t(width) * size_t(height) * size_t(components), 128);
    Coding c;
    c.target.err = jpeg_std_error(&c.failure.manager);
    c.failure.manager.error_exit = JumpBack;
    jpeg_create_compress(&c.target);
    const bool coded = Code(c, samples.data(), width, height, components, chroma, memory);
    jpeg_destroy_compress(&c.target);
    std::free(c.out);
    return coded;
}

} // namespace

void TestPixelBudget::theJpegCodersShareIsWhatLibjpegHolds_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("components");
    QTest::addColumn<int>("chroma");
    QTest::newRow("a 12-MP photo of halved chroma") << 4000 << 3000 << 3 << int(JpegChroma::HalvedBoth);
    QTest::newRow("a 12-MP photo of full chroma") << 4000 << 3000 << 3 << int(JpegChroma::Full);
    QTest::newRow("odd sides, chroma halved across") << 2001 << 1503 << 3 << int(JpegChroma::HalvedAcross);
    QTest::newRow("odd sides, chroma halved both ways") << 2001 << 1503 << 3 << int(JpegChroma::HalvedBoth);
    QTest::newRow("a gray picture") << 2001 << 1503 << 1 << int(JpegChroma::Full);
}

// The coder's share of a lossy picture's reservation is every coefficient libjpeg keeps:
// within it (and a little for its rows and tables) the coding goes through, within a
// twentieth less it cannot.
void TestPixelBudget::theJpegCodersShareIsWhatLibjpegHolds()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, components);
    QFETCH(int, chroma);
    const auto share = long(JpegCodingBytes(width, height, components, JpegChroma(chroma)));
    QVERIFY(CodesWithin(width, height, components, JpegChroma(chroma), share + (2L << 20)));
    QVERIFY(!CodesWithin(width, height, components, JpegChroma(chroma), share - share / 20));
}

FOLIVANE_IMAGING_TEST_MAIN(TestPixelBudget)
#include "tst_pixelbudget.moc"
