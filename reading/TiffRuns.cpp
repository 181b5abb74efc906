#include "TiffRuns.h"

#include "PictureBounds.h"
#include "RegularFile.h"

#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's bytes copied into `memory`, as far as `size`; false where the file ended
// sooner or could not be read.
bool CopyInto(int memory, int file, std::uint64_t size)
{
    if (ftruncate(memory, off_t(size)) != 0)
        return false;
    off_t from = 0;
    while (std::uint64_t(from) < size) {
        const ssize_t sent = sendfile(memory, file, &from, size_t(size - std::uint64_t(from)));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
    }
    return true;
}

std::uint64_t Unsigned(const unsigned char* at, int bytes, bool bigEndian)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(at[bigEndian ? i : bytes - 1 - i]) << (8 * (bytes - 1 - i));
    return value;
}

void PutUnsigned(unsigned char* at, int bytes, bool bigEndian, std::uint64_t value)
{
    for (int i = 0; i < bytes; ++i)
        at[bigEndian ? bytes - 1 - i : i] = static_cast<unsigned char>(value >> (8 * i));
}

// A private view of the bytes: what is written into it stays its own.
struct View {
    View(int memory, std::uint64_t length, int protection)
        : size(length), bytes(mmap(nullptr, length, protection, MAP_PRIVATE, memory, 0))
    {}
    ~View()
    {
        if (bytes != MAP_FAILED)
            munmap(bytes, size);
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    unsigned char* Data() const { return bytes == MAP_FAILED ? nullptr : static_cast<unsigned char*>(bytes); }
    const std::uint64_t size;
    void* const bytes;
};

// What the files held at this moment take.
std::atomic<std::uint64_t> heldBytes{0};

bool TakeRoom(std::uint64_t bytes, std::uint64_t most)
{
    std::uint64_t held = heldBytes.load();
    do {
        if (bytes > most || held > most - bytes)
            return false;
    } while (!heldBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

} // namespace

std::shared_ptr<const TiffRuns> TiffRuns::Of(const QByteArray& path)
{
    // A named pipe or a device is never opened: it could keep us waiting for ever.
    if (IsNoRegularFile(path))
        return nullptr;
    const int file = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file < 0)
        return nullptr;
    const auto closeFile = qScopeGuard([file] { close(file); });
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 16
        || !TakeRoom(std::uint64_t(status.st_size), kMostHeldBytes))
        return nullptr;
    const int memory = memfd_create("folivane-tiff", MFD_CLOEXEC);
    if (memory < 0) {
        heldBytes -= std::uint64_t(status.st_size);
        return nullptr;
    }
    // From here on the room goes with it.
    std::shared_ptr<TiffRuns> runs(new TiffRuns(memory, std::uint64_t(status.st_size)));
    if (!CopyInto(memory, file, runs->size_) || !runs->FindChain() || runs->Count() < 2)
        return nullptr;
    return runs;
}

TiffRuns::TiffRuns(int memory, std::uint64_t size) : memory_(memory), size_(size)
{}

TiffRuns::~TiffRuns()
{
    close(memory_);
    heldBytes -= size_;
}

bool TiffRuns::FindChain()
{
    const View view(memory_, size_, PROT_READ);
    const unsigned char* bytes = view.Data();
    if (!bytes)
        return false;
    if (std::memcmp(bytes, "II", 2) == 0)
        bigEndian_ = false;
    else if (std::memcmp(bytes, "MM", 2) == 0)
        bigEndian_ = true;
    else
        return false;
    const std::uint64_t version = Unsigned(bytes + 2, 2, bigEndian_);
    if (version == 43 && Unsigned(bytes + 4, 2, bigEndian_) == 8 && Unsigned(bytes + 6, 2, bigEndian_) == 0)
        big_ = true;
    else if (version != 42)
        return false;
    const int link = big_ ? 8 : 4;
    const std::uint64_t countBytes = big_ ? 8 : 2;
    const std::uint64_t entryBytes = big_ ? 20 : 12;
    std::uint64_t offset = Unsigned(bytes + (big_ ? 8 : 4), link, bigEndian_);
    std::unordered_set<std::uint64_t> seen;
    // As far as the chain stays within the file and does not come back on itself; the
    // file was held to its bound of pages before it came here.
    while (offset != 0 && directories_.size() <= std::size_t(PictureBounds::kMostPictures)) {
        if (offset > size_ - countBytes || !seen.insert(offset).second)
            break;
        const std::uint64_t entries = Unsigned(bytes + offset, int(countBytes), bigEndian_);
        if (entries > (size_ - offset - countBytes) / entryBytes)
            break;
        const std::uint64_t next = offset + countBytes + entries * entryBytes;
        if (next > size_ - std::uint64_t(link))
            break;
        directories_.push_back({offset, next});
        offset = Unsigned(bytes + next, link, bigEndian_);
    }
    return !directories_.empty();
}

bool TiffRuns::Read(MagickWand* wand, int first, int count) const
{
    return Load(wand, first, count, false);
}

bool TiffRuns::Ping(MagickWand* wand, int first, int count) const
{
    return Load(wand, first, count, true);
}

bool TiffRuns::Load(MagickWand* wand, int first, int count, bool ping) const
{
    if (first < 0 || count < 1 || first > Count() - count)
        return false;
    const View view(memory_, size_, PROT_READ | PROT_WRITE);
    unsigned char* bytes = view.Data();
    if (!bytes)
        return false;
    const int link = big_ ? 8 : 4;
    PutUnsigned(bytes + (big_ ? 8 : 4), link, bigEndian_, directories_[size_t(first)].offset);
    PutUnsigned(bytes + directories_[size_t(first + count - 1)].next, link, bigEndian_, 0);
    // Told the format, the library looks no further at what it is given.
    MagickSetFormat(wand, "TIFF");
    const auto forget = qScopeGuard([wand] { MagickSetFormat(wand, ""); });
    return (ping ? MagickPingImageBlob(wand, bytes, size_t(size_))
                 : MagickReadImageBlob(wand, bytes, size_t(size_)))
           == MagickTrue;
}
