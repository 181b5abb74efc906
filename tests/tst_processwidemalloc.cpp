// The C library's malloc is tuned once, as the program starts and before any other
// thread runs: its settings are read by every allocation on every thread without a
// lock, so no save or drop may change them on the way, while the window allocates.
#include "ImagingTestMain.h"
#include "PdfSlotPages.h"
#include "Pictures.h"
#include "ThumbnailBatch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <wand/MagickWand.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

namespace {

std::atomic<int> settingsMade{0};

// The memory the process holds in RAM at this moment.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}
std::atomic<int> mappingThresholdsSet{0};
std::atomic<int> heapBoundsSet{0};

// What the C library has handed out, from its heaps and mapped on its own.
qint64 AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The address space the process holds at this moment, the blocks mapped by the imaging
// library's own methods in it.
qint64 AddressSpaceBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

extern "C" int mallopt(int parameter, int value) noexcept
{
    ++settingsMade;
    if (parameter == M_MMAP_THRESHOLD)
        ++mappingThresholdsSet;
    if (parameter == M_ARENA_MAX)
        ++heapBoundsSet;
    static const auto real = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "mallopt"));
    return real(parameter, value);
}

class TestProcessWideMalloc : public QObject {
    Q_OBJECT
private slots:
    void theTuningIsMadeAtStartUp();
    void dropsAndSavesChangeNothing();
    void aSavesPixelsGoBackToTheSystem();
    void theLibrarysBlocksAreTheSizeItAsks_data();
    void theLibrarysBlocksAreTheSizeItAsks();
};

void TestProcessWideMalloc::theTuningIsMadeAtStartUp()
{
    // The test main started the imaging library as the program does, before anything else.
    QVERIFY(mappingThresholdsSet > 0);
    QVERIFY(heapBoundsSet > 0);
}

void TestProcessWideMalloc::dropsAndSavesChangeNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Pictures decoded on every core, and pictures that go into the document as they are.
    QList<QByteArray> paths;
    for (int i = 0; i < 6; ++i) {
        const QByteArray decoded = QFile::encodeName(folder.filePath(QStringLiteral("page%1.tif").arg(i)));
        QVERIFY(WriteCanvas(QFile::decodeName(decoded), 300, 200, "blue"));
        const QByteArray passed = QFile::encodeName(folder.filePath(QStringLiteral("photo%1.jpg").arg(i)));
        QVERIFY(WritePhotoLike(passed, QSize(640, 480), i));
        paths << decoded << passed;
    }
    const int before = settingsMade;

    ThumbnailBatch thumbnails(paths, 1.0);
    for (int i = 0; i < thumbnails.Count(); ++i)
        QVERIFY(thumbnails.Wait(i).read);

    QList<PageSource> pages;
    for (const QByteArray& path : paths)
        pages.append(PageSource{path, 0});
    PdfSlotPages save(pages, folder.path());
    QCOMPARE(save.WrittenCount(), static_cast<int>(paths.size()));
    std::FILE* out = std::fopen(QFile::encodeName(folder.filePath("album.pdf")).constData(), "wb");
    QVERIFY(out);
    QString failure;
    const bool joined = save.JoinInto(out, failure);
    std::fclose(out);
    QVERIFY2(joined, qPrintable(failure));

    QCOMPARE(settingsMade - before, 0);
}

void TestProcessWideMalloc::aSavesPixelsGoBackToTheSystem()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Pictures of 15 MB of the library's pixels each: below the largest buffer the C
    // library would otherwise keep in each thread's heap once freed.
    QList<PageSource> pages;
    for (int i = 0; i < 12; ++i) {
        const QString path = folder.filePath(QStringLiteral("scan%1.tif").arg(i));
        QVERIFY(WriteCanvas(path, 1600, 1200, i % 2 ? "blue" : "red"));
        pages.append(PageSource{QFile::encodeName(path), 0});
    }
    const qint64 before = ResidentBytes();
    QVERIFY(before > 0);
    {
        PdfSlotPages save(pages, folder.path());
        QCOMPARE(save.WrittenCount(), static_cast<int>(pages.size()));
        std::FILE* out = std::fopen(QFile::encodeName(folder.filePath("scans.pdf")).constData(), "wb");
        QVERIFY(out);
        QString failure;
        const bool joined = save.JoinInto(out, failure);
        std::fclose(out);
        QVERIFY2(joined, qPrintable(failure));
    }
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer's allocator, not the C library's heaps tuned here, keeps what "
          "was freed (in its quarantine)");
#endif
    // 180 MB of the library's pixels went through; what the save kept is back.
    const qint64 kept = ResidentBytes() - before;
    QVERIFY2(kept < (qint64(48) << 20), qPrintable(QStringLiteral("%1 MB kept").arg(kept >> 20)));
}

void TestProcessWideMalloc::theLibrarysBlocksAreTheSizeItAsks_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("a picture's structure, from the heap") << qint64(8568);
    QTest::newRow("rows, from the heap") << qint64(200 << 10);
    QTest::newRow("pixels, mapped") << qint64(24 << 20);
}

void TestProcessWideMalloc::theLibrarysBlocksAreTheSizeItAsks()
{
    QFETCH(qint64, bytes);
    // Many at once, as a run of a TIFF's pages holds its pictures' structures: together
    // they take about what was asked for, each aligned to a cache line and whole.
    constexpr int kBlocks = 16;
    const qint64 before = AllocatedBytes();
    const qint64 spaceBefore = AddressSpaceBytes();
    std::uintptr_t misaligned = 0;
    void* blocks[kBlocks];
    for (void*& block : blocks) {
        block = AcquireAlignedMemory(1, std::size_t(bytes));
        QVERIFY(block);
        misaligned |= reinterpret_cast<std::uintptr_t>(block) % 64;
        std::memset(block, 0xa5, std::size_t(bytes));
    }
    const qint64 grown = AllocatedBytes() - before;
    const qint64 spaceGrown = AddressSpaceBytes() - spaceBefore;
    for (void* block : blocks)
        RelinquishAlignedMemory(block);
    QCOMPARE(misaligned, std::uintptr_t(0));
    // Each block, its lead and a mapping's last page; other threads' allocations beside.
    QVERIFY2(grown < kBlocks * (bytes + 4096) + (qint64(1) << 20),
             qPrintable(QStringLiteral("%1 KB handed out for %2 KB of blocks")
                            .arg(grown >> 10)
                            .arg((kBlocks * bytes) >> 10)));
    // A new heap of a thread reserves 64 MB at once.
    QVERIFY2(spaceGrown < kBlocks * (bytes + 4096) + (qint64(64) << 20),
             qPrintable(QStringLiteral("%1 MB of address space for %2 MB of blocks")
                            .arg(spaceGrown >> 20)
                            .arg((kBlocks * bytes) >> 20)));
}

FOLIVANE_IMAGING_TEST_MAIN(TestProcessWideMalloc)
#include "tst_processwidemalloc.moc"
