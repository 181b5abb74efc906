#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

#include <wand/MagickWand.h>

// A multi-page TIFF's bytes held once in memory of the program's own, from which any
// run of neighbouring pages is handed to the imaging library as a TIFF of those pages
// alone. Asked for the pages from the n-th on by their name (`file[n-m]`), the library
// makes a blank picture for each page before (its structures, about 14 KB each) and
// keeps them until the read ends: runs read side by side by every core held the
// file's pages many times over (a TIFF of 1000 one-pixel pages took 369 MB on 15
// cores, 63 MB on one). Here each run's read sees a copy of the bytes whose header
// points to the run's first directory and whose last directory of the run ends the
// chain: two pages of memory copied, nothing walked before. The bytes are those of the
// file when it was held, whatever becomes of the file meanwhile.
class TiffRuns {
public:
    // What the files held at once may take, across the process, for a save and a split
    // alike: outside the pixel budget, since a run must never wait there for room its
    // own file holds. A larger file is read by its name.
    static constexpr std::uint64_t kMostHeldBytes = 64ull << 20;

    // The file's bytes and its chain of directories; nothing where the file is no TIFF,
    // cannot be read whole, or has fewer than two pages, or where the files held at this
    // moment, this one with them, would take more than kMostHeldBytes.
    static std::shared_ptr<const TiffRuns> Of(const QByteArray& path);

    TiffRuns(const TiffRuns&) = delete;
    TiffRuns& operator=(const TiffRuns&) = delete;
    ~TiffRuns();

    // The pages the chain holds, as far as it stays within the file.
    int Count() const { return static_cast<int>(directories_.size()); }
    // The memory the bytes take.
    std::uint64_t Bytes() const { return size_; }

    // As MagickReadImage: the `count` pages from `first` on go into the wand after its
    // current one, read by the library's TIFF reader alone. False where the run is not
    // within the chain, or the library could not read it (its words are in the wand).
    bool Read(MagickWand* wand, int first, int count) const;
    // As MagickPingImage, the same pages.
    bool Ping(MagickWand* wand, int first, int count) const;

private:
    struct Directory {
        std::uint64_t offset; // of the directory
        std::uint64_t next; // where its link to the next directory stands
    };
    TiffRuns(int memory, std::uint64_t size);
    bool Load(MagickWand* wand, int first, int count, bool ping) const;
    bool FindChain();

    const int memory_; // a file of no name in memory, holding the bytes
    const std::uint64_t size_;
    bool big_ = false; // BigTIFF: links of 8 bytes
    bool bigEndian_ = false;
    std::vector<Directory> directories_;
};
