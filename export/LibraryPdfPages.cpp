#include "LibraryPdfPages.h"

#include "SourcePdf.h"

#include "CalibratedToSrgb.h"
#include "ComposedFrames.h"
#include "CoreShare.h"
#include "DecodedPictures.h"
#include "ExportTexts.h"
#include "FirstPictureName.h"
#include "HeifPictures.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PictureFile.h"
#include "PixelBudget.h"
#include "PngPictures.h"
#include "PrivateCanvas.h"
#include "ReadErrorText.h"
#include "ReadingTexts.h"
#include "RegularFile.h"
#include "StillPictureHeader.h"
#include "StopWhenCancelled.h"
#include "TiffPictures.h"
#include "TurnUpright.h"
#include "WebpPictures.h"

#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// What a picture costs while it becomes a page: the library's pixels, and beside them
// `copies` of its samples: ours as exported, as filtered rows and compressed (a photo's
// noise hardly shrinks); for a lossy source coded as JPEG again, ours alone, and for a
// HEIF also the picture libheif decoded them into. The library's part is given back as
// its pixels are let go (DecodedPictureOf).
std::uint64_t CostOf(std::uint64_t width, std::uint64_t height, std::uint64_t channels,
                     std::uint64_t sampleBytes, std::uint64_t copies)
{
    return PixelBudget::PixelBytes(width, height) + copies * width * height * channels * sampleBytes;
}

// A still WebP's or a BMP's picture as its header gives it: the library would decode
// the WebP whole (or read every row of the BMP) to ping it, before any budget holds it.
std::optional<StillPicture> StillPictureOf(const QByteArray& source)
{
    if (IsNoRegularFile(source))
        return std::nullopt;
    QFile file;
    if (!OpenForReading(file, source))
        return std::nullopt;
    return StillPictureOfHeader(file.read(kStillPictureHeaderBytes));
}

// What the wand's current picture (pinged or read) costs while it becomes a page.
std::uint64_t CostOfPicture(MagickWand* wand, const QByteArray& source)
{
    const std::uint64_t width = MagickGetImageWidth(wand);
    const std::uint64_t height = MagickGetImageHeight(wand);
    const ColorspaceType space = MagickGetImageColorspace(wand);
    const std::uint64_t channels = (space == CMYKColorspace   ? 4
                                    : space == GRAYColorspace ? 1
                                                              : 3)
                                   + (MagickGetImageAlphaChannel(wand) == MagickTrue ? 1 : 0);
    return CostOf(width, height, channels, MagickGetImageDepth(wand) > 8 ? 2 : 1,
                  std::uint64_t(HeifDecodingCopies(source)));
}

// What the pictures in the wand cost while they become pages.
std::uint64_t CostOfPictures(MagickWand* wand, const QByteArray& source)
{
    std::uint64_t bytes = 0;
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue)
        bytes += CostOfPicture(wand, source);
    return bytes;
}

// What the pictures to be read (all, or the one at `picture`) cost, learnt from the
// header alone. A file that cannot even be pinged costs nothing here: its read fails
// and says why.
std::uint64_t PixelBytesOf(PictureFile file, const QByteArray& source, std::optional<int> picture)
{
    if (!picture) {
        if (const std::optional<StillPicture> still = StillPictureOf(source))
            return CostOf(std::uint64_t(still->size.width()), std::uint64_t(still->size.height()),
                          still->alpha ? 4 : 3, 1, still->lossy ? 1 : 3);
    }
    WandPtr wand = NewWand();
    if (!(picture ? file.PingOne(wand.get(), *picture) : file.Ping(wand.get())))
        return 0;
    return CostOfPictures(wand.get(), source);
}

bool IsAnimation(MagickWand* wand)
{
    if (MagickGetNumberImages(wand) < 2)
        return false;
    MagickSetFirstIterator(wand);
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand));
    return format && (std::strcmp(format.get(), "GIF") == 0 || std::strcmp(format.get(), "WEBP") == 0);
}

// Adds a copy of the pictures of `more` after the last of `wand`.
void Append(MagickWand* wand, MagickWand* more)
{
    if (MagickGetNumberImages(wand) > 0)
        MagickSetLastIterator(wand);
    MagickAddImage(wand, more);
}

// An animation's frames composed one at a time, in order, as a viewer shows them: the
// library composes the canvas as the frame before left it, the frame, and a clear
// pixel, which gives the frame and the canvas as the frame leaves it for the next (its
// disposal done), so that no more than these are held beside the frames themselves.
class FrameComposer {
public:
    // `first`: a wand whose current picture is the animation's first frame.
    explicit FrameComposer(MagickWand* first)
    {
        MagickGetImagePage(first, &width_, &height_, &x_, &y_);
        if (width_ == 0 || height_ == 0) {
            width_ = MagickGetImageWidth(first);
            height_ = MagickGetImageHeight(first);
        }
        const PixelWandPtr none(NewPixelWand());
        PixelSetColor(none.get(), "none");
        MagickNewImage(clear_.get(), 1, 1, none.get());
        MagickSetImageAlphaChannel(clear_.get(), TransparentAlphaChannel);
        MagickSetImagePage(clear_.get(), width_, height_, 0, 0);
        MagickSetImageDispose(clear_.get(), NoneDispose);
    }

    std::uint64_t CanvasBytes() const { return PixelBudget::PixelBytes(width_, height_); }

    // The next frame, held alone in `frame`, composed over those before; given back
    // only where `shown`. False where the library could not compose it.
    bool Next(MagickWand* frame, bool shown, WandPtr& composed)
    {
        const WandPtr step = NewWand();
        if (left_)
            Append(step.get(), left_.get());
        Append(step.get(), frame);
        Append(step.get(), clear_.get());
        const WandPtr out(MagickCoalesceImages(step.get()));
        if (!out || MagickGetNumberImages(out.get()) != MagickGetNumberImages(step.get()))
            return false;
        if (shown) {
            MagickSetIteratorIndex(out.get(), left_ ? 1 : 0);
            composed.reset(MagickGetImage(out.get()));
            MagickSetImagePage(composed.get(), width_, height_, x_, y_);
        }
        MagickSetLastIterator(out.get());
        left_.reset(MagickGetImage(out.get()));
        MagickSetImagePage(left_.get(), width_, height_, 0, 0);
        MagickSetImageDispose(left_.get(), NoneDispose);
        return true;
    }

private:
    size_t width_ = 0;
    size_t height_ = 0;
    ssize_t x_ = 0;
    ssize_t y_ = 0;
    const WandPtr clear_ = NewWand();
    WandPtr left_; // the canvas as the frame before left it
};

// Which pictures of a file a read takes: all of them, or `count` from `first` on.
struct Selection {
    std::optional<int> first;
    int count = 1;
};

// The pages of the selected pictures, their cost reserved first. The file is this
// read's own copy: a read keeps the words of its own failure.
SlotOutcome PagesRead(PictureFile file, const QByteArray& source, Selection selection, std::uint64_t cost,
                      PixelBudget& budget, int quarterTurns, const std::atomic<bool>* cancelled)
{
    PixelReservation reservation(budget, cost);
    WandPtr wand = NewWand();
    if (cancelled)
        StopWhenCancelled(wand.get(), *cancelled);
    const bool read = !selection.first       ? file.Read(wand.get())
                      : selection.count == 1 ? file.ReadOne(wand.get(), *selection.first)
                                             : file.ReadRun(wand.get(), *selection.first, selection.count);
    if (!read)
        return {SlotOutcome::Outcome::Unreadable, {file.FailureText()}, std::nullopt, {}, {}};
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    if (file.ReadDamaged())
        written.reports.append(DamagedPictureText(source));
    if (IsAnimation(wand.get())) {
        // Each frame composed, made a page and let go before the next: the frames as the
        // file holds them and as a viewer shows them were two lists of the library's
        // pictures (about 25 KB each beside their pixels), one is left.
        MagickSetFirstIterator(wand.get());
        FrameComposer composer(wand.get());
        while (MagickGetNumberImages(wand.get()) > 0) {
            MagickSetFirstIterator(wand.get());
            WandPtr frame(MagickGetImage(wand.get()));
            MagickRemoveImage(wand.get());
            WandPtr shown;
            if (!frame || !composer.Next(frame.get(), true, shown))
                return {SlotOutcome::Outcome::NotWritten,
                        {UnexpectedFailureText(source, {})},
                        std::nullopt,
                        {},
                        {}};
            frame.reset();
            DropPrivateCanvases(shown.get());
            CalibratedPngsToSrgb(shown.get(), source);
            for (const QString& report : TurnUpright(shown.get(), 0, quarterTurns)) {
                if (!written.reports.contains(report))
                    written.reports.append(report);
            }
            MagickSetFirstIterator(shown.get());
            written.decoded.append(DecodedPictureOf(shown.get(), &reservation));
        }
        return written;
    }
    DropPrivateCanvases(wand.get());
    CalibratedPngsToSrgb(wand.get(), source);
    written.reports += TurnUpright(wand.get(), 0, quarterTurns);
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get()) == MagickTrue)
        written.decoded.append(DecodedPictureOf(wand.get(), &reservation));
    return written;
}

// The pages of the file's pictures, or of the one at `picture`.
SlotOutcome PagesOf(const PictureFile& file, const QByteArray& source, std::optional<int> picture,
                    PixelBudget& budget, int quarterTurns, const std::atomic<bool>* cancelled)
{
    return PagesRead(file, source, {picture, 1}, PixelBytesOf(file, source, picture), budget, quarterTurns,
                     cancelled);
}

// The frames `choose` asks for, each composed as a viewer shows it, within the budget
// while the file is read. The frames are composed one at a time, up to the last one
// asked for: the library composes the canvas as the frame before left it, the frame,
// and a clear pixel, which gives the frame and the canvas as the frame leaves it for the
// next (its disposal done), so that no more than these are held beside the file's own
// frames, whatever their number.
ComposedFrames::Composed ComposedAnimation(PictureFile file, const QByteArray& source, PixelBudget& budget,
                                           const std::atomic<bool>* cancelled,
                                           const ComposedFrames::Choose& choose)
{
    const PixelReservation reservation(budget, PixelBytesOf(file, source, std::nullopt));
    WandPtr wand = NewWand();
    if (cancelled)
        StopWhenCancelled(wand.get(), *cancelled);
    ComposedFrames::Composed composed;
    if (!file.Read(wand.get())) {
        composed.failure = file.FailureText();
        return composed;
    }
    composed.read = true;
    composed.damaged = file.ReadDamaged();
    const int count = static_cast<int>(MagickGetNumberImages(wand.get()));
    const bool animation = IsAnimation(wand.get());
    MagickSetFirstIterator(wand.get());
    FrameComposer composer(wand.get());
    const std::vector<int> chosen = choose(count, composer.CanvasBytes());
    const auto hand = [&](int index, WandPtr frame) {
        DropPrivateCanvases(frame.get());
        CalibratedPngsToSrgb(frame.get(), source);
        composed.frames.emplace(index, std::move(frame));
    };
    if (!animation) {
        for (const int index : chosen) {
            MagickSetIteratorIndex(wand.get(), index);
            hand(index, WandPtr(MagickGetImage(wand.get())));
        }
        return composed;
    }
    std::size_t next = 0;
    for (int index = 0; next < chosen.size(); ++index) {
        if (cancelled && *cancelled)
            break;
        MagickSetIteratorIndex(wand.get(), index);
        const WandPtr frame(MagickGetImage(wand.get()));
        WandPtr shown;
        if (!composer.Next(frame.get(), index == chosen[next], shown)) {
            composed.read = false;
            composed.failure = UnexpectedFailureText(source, {});
            composed.frames.clear();
            return composed;
        }
        if (shown) {
            hand(index, std::move(shown));
            ++next;
        }
    }
    return composed;
}

// The page of one frame of an animation, composed over those before it: taken from the
// save's frames where a pass over the file kept it for this slot.
SlotOutcome FramePage(const PictureFile& file, const QByteArray& source, int frame, PixelBudget& budget,
                      int quarterTurns, const std::atomic<bool>* cancelled, ComposedFrames& frames)
{
    ComposedFrames::Taken taken = frames.Take(source, frame, [&](const ComposedFrames::Choose& choose) {
        return ComposedAnimation(file, source, budget, cancelled, choose);
    });
    if (taken.missing)
        return {SlotOutcome::Outcome::Unreadable,
                {SourcePdfPageMissingText(source, frame)},
                std::nullopt,
                {},
                {}};
    if (!taken.frame)
        return {SlotOutcome::Outcome::Unreadable, {taken.failure}, std::nullopt, {}, {}};
    PixelReservation reservation(budget, CostOfPictures(taken.frame.get(), source));
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    if (taken.damaged)
        written.reports.append(DamagedPictureText(source));
    written.reports += TurnUpright(taken.frame.get(), 0, quarterTurns);
    MagickResetIterator(taken.frame.get());
    while (MagickNextImage(taken.frame.get()) == MagickTrue)
        written.decoded.append(DecodedPictureOf(taken.frame.get(), &reservation));
    return written;
}

// A still WebP's page, decoded by libwebp straight into the samples the page is made
// from: no library pixels of 8 bytes each, and libwebp's own threads.
SlotOutcome StillWebpPage(const QByteArray& source, PixelBudget& budget, int quarterTurns)
{
    std::uint64_t cost = 0;
    if (const std::optional<StillPicture> still = StillPictureOf(source)) {
        const std::uint64_t pixels = std::uint64_t(still->size.width()) * std::uint64_t(still->size.height());
        const std::uint64_t samples = pixels * (still->alpha ? 4 : 3);
        // Lossless: ours, filtered and compressed. Lossy: ours, and the JPEG coder's
        // coefficients of the whole picture (two bytes for each of 1.5 samples a pixel),
        // which it keeps to make its Huffman codes. The colour split from the opacity,
        // and a turn, each take one more copy.
        cost = (still->lossy ? samples + 3 * pixels : 3 * samples) + (still->alpha ? samples : 0)
               + (quarterTurns % 4 != 0 ? samples : 0);
    }
    PixelReservation reservation(budget, cost);
    StillWebp webp;
    LargeBytes samples;
    QString failure;
    if (!DecodeStillWebp(source, webp, samples, failure))
        return {SlotOutcome::Outcome::Unreadable, {failure}, std::nullopt, {}, {}};
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    DecodedSamples what;
    what.size = webp.size;
    what.alpha = webp.alpha;
    what.lossy = webp.lossy;
    what.iccProfile = webp.iccProfile;
    written.decoded.append(DecodedPictureOfSamples(samples, what, quarterTurns));
    return written;
}

// A thread's samples for a format's own library to decode into, kept for its next
// picture up to a screenshot's size: fresh memory for each picture cost the kernel more
// than libpng's decoding.
struct KeptSamples {
    LargeBytes& bytes = Kept();
    KeptSamples() = default;
    KeptSamples(const KeptSamples&) = delete;
    KeptSamples& operator=(const KeptSamples&) = delete;
    ~KeptSamples()
    {
        if (bytes.capacity() > (std::size_t(8) << 20))
            LargeBytes().swap(bytes);
    }
    static LargeBytes& Kept()
    {
        static thread_local LargeBytes kept;
        return kept;
    }
};

// A read by a format's own library that did not decode: nothing where the imaging
// library is to take the file instead, else the page left out with its reason.
template <typename Read>
std::optional<SlotOutcome> NotDecoded(Read read, const QByteArray& source)
{
    if (read == Read::TookTooLong)
        return SlotOutcome{SlotOutcome::Outcome::Unreadable, {TookTooLongText(source)}, std::nullopt, {}, {}};
    if (read == Read::Cancelled)
        return SlotOutcome{
            SlotOutcome::Outcome::Unreadable, {UnreadablePictureText(source)}, std::nullopt, {}, {}};
    return std::nullopt;
}

// A PNG's page, decoded by libpng on this thread straight into the samples the page is
// made from; nothing where it is left to the library (see PngPictures.h).
std::optional<SlotOutcome> PngPage(const QByteArray& source, const PngHeader& header, PixelBudget& budget,
                                   int quarterTurns, const std::atomic<bool>* cancelled)
{
    const std::uint64_t samples = std::uint64_t(std::max(0, header.size.width()))
                                  * std::uint64_t(std::max(0, header.size.height()))
                                  * std::uint64_t(header.samplesPerPixel) * (header.sixteen ? 2 : 1);
    // Ours, split into colour and opacity, filtered and compressed; one more for a turn.
    PixelReservation reservation(budget, 3 * samples + (quarterTurns % 4 != 0 ? samples : 0));
    DecodedPng png;
    const KeptSamples kept;
    LargeBytes& decoded = kept.bytes;
    if (const PngRead read = DecodePng(source, png, decoded, cancelled); read != PngRead::Decoded)
        return NotDecoded(read, source);
    DecodedSamples what;
    what.size = png.size;
    what.alpha = png.alpha;
    what.iccProfile = png.iccProfile;
    what.components = png.components;
    what.sixteen = png.sixteen;
    // The library reads a palette with transparency as plain colours.
    what.palette = png.palette && !png.alpha;
    what.resolution = png.resolution;
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    written.decoded.append(DecodedPictureOfSamples(decoded, what, quarterTurns));
    return written;
}

// A plain TIFF page's, the one at `page`, decoded by libtiff on this thread straight into
// the samples the page is made from; nothing where it is left to the library (see
// TiffPictures.h). `alone`: only where it is the file's last page.
std::optional<SlotOutcome> TiffPage(const QByteArray& source, int page, bool alone, PixelBudget& budget,
                                    int quarterTurns, const std::atomic<bool>* cancelled)
{
    PlainTiffPage plain(source, page);
    const std::uint64_t samples = plain.Bytes();
    if (samples == 0 || (alone && !plain.Last()))
        return std::nullopt;
    // Ours, filtered and compressed; one more for a turn.
    PixelReservation reservation(budget, 3 * samples + (quarterTurns % 4 != 0 ? samples : 0));
    DecodedTiff tiff;
    const KeptSamples kept;
    LargeBytes& decoded = kept.bytes;
    if (const TiffRead read = plain.Decode(tiff, decoded, cancelled); read != TiffRead::Decoded)
        return NotDecoded(read, source);
    DecodedSamples what;
    what.size = tiff.size;
    what.components = tiff.components;
    what.iccProfile = tiff.iccProfile;
    what.resolution = tiff.resolution;
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    written.decoded.append(DecodedPictureOfSamples(decoded, what, quarterTurns));
    return written;
}

JpegChroma JpegChromaOf(HeifChroma chroma)
{
    switch (chroma) {
    case HeifChroma::Full:
        return JpegChroma::Full;
    case HeifChroma::HalvedAcross:
        return JpegChroma::HalvedAcross;
    case HeifChroma::HalvedBoth:
        break;
    }
    return JpegChroma::HalvedBoth;
}

// A plain HEIF's or AVIF's page (see StraightHeif), from libheif's RGB samples: none of
// the library's pixels of 8 bytes each. Nothing where the file is not such a picture.
std::optional<SlotOutcome> StraightHeifPage(const QByteArray& source, PixelBudget& budget, int quarterTurns,
                                            const std::atomic<bool>* cancelled)
{
    StraightHeif heif;
    if (!heif.Open(source))
        return std::nullopt;
    const std::uint64_t pixels = std::uint64_t(heif.Size().width()) * std::uint64_t(heif.Size().height());
    const JpegChroma chroma = JpegChromaOf(heif.Chroma());
    // Held throughout: libheif's RGB samples. While decoding, beside them, the decoded
    // picture in YCbCr (at its chroma's share) and for an AVIF the AV1 decoder's frames,
    // measured at two and a half times that picture (a 12-MP photo held 82 MB of halved
    // chroma, 154 MB of full); afterwards a turned copy, or the JPEG coder's
    // coefficients of the whole picture.
    const std::uint64_t rgb = 3 * pixels;
    const std::uint64_t ycbcr = chroma == JpegChroma::Full           ? 3 * pixels
                                : chroma == JpegChroma::HalvedAcross ? 2 * pixels
                                                                     : 3 * pixels / 2;
    const std::uint64_t decoding = ycbcr + (heif.Avif() ? 5 * ycbcr / 2 : 0);
    const std::uint64_t coding = JpegCodingBytes(heif.Size().width(), heif.Size().height(), 3, chroma);
    const std::uint64_t afterwards = std::max(coding, quarterTurns % 4 != 0 ? rgb : 0);
    PixelReservation reservation(budget, rgb + std::max(decoding, afterwards));
    if (cancelled && cancelled->load())
        return SlotOutcome{SlotOutcome::Outcome::Unreadable, {}, std::nullopt, {}, {}};
    QString failure;
    if (!heif.Decode(failure))
        return SlotOutcome{SlotOutcome::Outcome::Unreadable, {failure}, std::nullopt, {}, {}};
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    written.decoded.append(DecodedPictureOfRgb(heif.Samples(), heif.DecodedSize(), chroma, heif.IccProfile(),
                                               quarterTurns, [&heif] { heif.Release(); }));
    return written;
}

// Formats whose pictures each stand alone, by the file's first bytes: a TIFF's pages,
// a Netpbm file's pictures. An animation's frames build on each other.
bool MayHoldSeparatePictures(const QByteArray& source)
{
    // A named pipe or a device is never opened: it could keep us waiting for ever.
    if (IsNoRegularFile(source))
        return false;
    QFile file;
    if (!OpenForReading(file, source))
        return false;
    const QByteArray head = file.read(4);
    const bool tiff = head == QByteArrayView("II*\0", 4) || head == QByteArrayView("MM\0*", 4);
    const bool netpbm = head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7';
    return tiff || netpbm;
}

// What each picture of the file costs, where its pictures can be read one by one; a
// single cost where they cannot. A TIFF held for its runs is pinged a run at a time, so
// that the library's structures of no more than a run's pictures are held at once
// (about 25 KB each); the file's pictures are then those its chain of directories holds,
// as the library reads them.
std::vector<std::uint64_t> SeparatePictureCosts(PictureFile& file, const QByteArray& source)
{
    std::vector<std::uint64_t> costs;
    if (!MayHoldSeparatePictures(source) || !SelectedPictureName(source, 0))
        return {0};
    file.HoldForRuns();
    constexpr int kPingedAtOnce = 64;
    const int held = file.HeldPictureCount();
    for (int first = 0; first < held; first += kPingedAtOnce) {
        const int count = std::min(kPingedAtOnce, held - first);
        const WandPtr wand = NewWand();
        if (!file.PingHeldRun(wand.get(), first, count)
            || static_cast<int>(MagickGetNumberImages(wand.get())) != count) {
            costs.clear();
            break;
        }
        MagickResetIterator(wand.get());
        while (MagickNextImage(wand.get()) == MagickTrue)
            costs.push_back(CostOfPicture(wand.get(), source));
    }
    if (costs.empty()) {
        // Not held, or its chain not as the library reads it: the whole file at once.
        {
            const WandPtr wand = NewWand();
            if (file.Ping(wand.get())) {
                MagickResetIterator(wand.get());
                while (MagickNextImage(wand.get()) == MagickTrue)
                    costs.push_back(CostOfPicture(wand.get(), source));
            }
        }
        // The ping held the structures of every picture at once, now freed: handed
        // back, they do not stay with this thread's heap while the pages are read.
        if (costs.size() > 1)
            malloc_trim(0);
    }
    if (costs.empty())
        costs.push_back(0);
    return costs;
}

// What a read of some of a file's pictures gave: the pages of a run read at once, or
// of one picture read alone (`picture`).
struct Piece {
    SlotOutcome outcome;
    std::optional<int> picture;
};

// The outcome of a file from those of its pictures, in order: its pages are all that
// were written. A picture whose pages could not be written leaves the document
// incomplete; a file none of whose pictures could be read is told once, and a picture
// that could not be read beside others that were, by its page.
SlotOutcome JoinedOutcome(const std::vector<Piece>& pieces, const QByteArray& source)
{
    const bool noneRead = std::all_of(pieces.begin(), pieces.end(), [](const Piece& piece) {
        return piece.outcome.outcome == SlotOutcome::Outcome::Unreadable;
    });
    if (noneRead)
        return pieces.front().outcome;
    SlotOutcome joined{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    for (const Piece& piece : pieces) {
        if (piece.outcome.outcome == SlotOutcome::Outcome::Unreadable && piece.picture) {
            for (const QString& report : piece.outcome.reports)
                joined.reports.append(PageLeftOutText(source, *piece.picture, report));
        } else {
            joined.reports += piece.outcome.reports;
        }
        joined.decoded += piece.outcome.decoded;
        if (piece.outcome.outcome == SlotOutcome::Outcome::NotWritten)
            joined.outcome = SlotOutcome::Outcome::NotWritten;
    }
    return joined;
}

// Neighbouring pictures of a file read at once, and what they cost.
struct Run {
    int first = 0;
    int count = 1;
    std::uint64_t cost = 0;
};

// A run holds at most this much while it becomes pages, so that runs of small pictures
// stay small beside the budget; a larger picture is a run of its own.
constexpr std::uint64_t kRunBytes = 64ull << 20;

// What the library's structures of one picture take besides its pixels, with or
// without them (its picture, its pixel cache, a view of the cache for each thread).
constexpr std::uint64_t kPictureStructureBytes = 16u << 10;

// The file's pictures, of the costs given, in runs of neighbours, about four for each of
// `readers`. A run read by its name (`walked`) also holds a blank picture for each
// picture before its first until the read ends, which its cost counts.
std::vector<Run> RunsOf(const std::vector<std::uint64_t>& costs, int readers, bool walked)
{
    const int count = static_cast<int>(costs.size());
    std::vector<Run> runs;
    const int longest = std::max(1, (count + 4 * readers - 1) / (4 * readers));
    for (int picture = 0; picture < count; ++picture) {
        const std::uint64_t cost = costs[size_t(picture)] + kPictureStructureBytes;
        if (runs.empty() || runs.back().count >= longest || runs.back().cost + cost > kRunBytes)
            runs.push_back({picture, 0, walked ? std::uint64_t(picture) * kPictureStructureBytes : 0});
        ++runs.back().count;
        runs.back().cost += cost;
    }
    return runs;
}

// What a page costs from which it is worth decoding here: about 180 x 180 pixels.
constexpr std::uint64_t kLargePageBytes = 256u << 10;

// A run's pages: read at once, or, where that fails or gives other than a page for each
// picture, each picture by itself, so that a damaged page costs only itself.
std::vector<Piece> PagesOfRun(const PictureFile& file, const QByteArray& source, const Run& run,
                              PixelBudget& budget, int quarterTurns, const std::atomic<bool>* cancelled)
{
    // A file of plain pages (its run's first plain) has each page decoded here, those
    // that are not by the library one by one. Small pages stay the library's, read a run
    // at once: each page opened by itself walks the directories before it (1000 pages
    // of one pixel took three times as long).
    if (!file.Refused() && run.cost / std::uint64_t(run.count) >= kLargePageBytes) {
        if (std::optional<SlotOutcome> first = TiffPage(source, run.first, false, budget, quarterTurns,
                                                        cancelled)) {
            std::vector<Piece> pieces{{std::move(*first), run.first}};
            for (int picture = run.first + 1; picture < run.first + run.count; ++picture) {
                std::optional<SlotOutcome> page = TiffPage(source, picture, false, budget, quarterTurns,
                                                           cancelled);
                pieces.push_back({page ? std::move(*page)
                                       : PagesOf(file, source, picture, budget, quarterTurns, cancelled),
                                  picture});
            }
            return pieces;
        }
    }
    if (run.count > 1) {
        SlotOutcome all = PagesRead(file, source, {run.first, run.count}, run.cost, budget, quarterTurns,
                                    cancelled);
        if ((all.outcome == SlotOutcome::Outcome::Written && all.decoded.size() == run.count)
            || (cancelled && cancelled->load()))
            return {{std::move(all), std::nullopt}};
    }
    std::vector<Piece> pieces;
    for (int picture = run.first; picture < run.first + run.count; ++picture)
        pieces.push_back({PagesOf(file, source, picture, budget, quarterTurns, cancelled), picture});
    return pieces;
}

// The file's pictures read in runs, on this thread and on the cores free besides.
SlotOutcome PicturesSideBySide(const PictureFile& file, const QByteArray& source,
                               const std::vector<std::uint64_t>& costs, PixelBudget& budget, int quarterTurns,
                               CoreShare& cores, const std::atomic<bool>* cancelled)
{
    const CoreShare::Loan loan(cores, static_cast<int>(costs.size()) - 1);
    const std::vector<Run> runs = RunsOf(costs, loan.Count() + 1, file.HeldBytes() == 0);
    std::vector<std::vector<Piece>> read(runs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t at = next++; at < runs.size(); at = next++) {
            std::vector<Piece>& pieces = read[at];
            try {
                pieces = PagesOfRun(file, source, runs[at], budget, quarterTurns, cancelled);
            } catch (const std::exception& error) {
                pieces = {{{SlotOutcome::Outcome::NotWritten,
                            {UnexpectedFailureText(source, error.what())},
                            std::nullopt,
                            {},
                            {}},
                           std::nullopt}};
            } catch (...) {
                pieces = {{{SlotOutcome::Outcome::NotWritten,
                            {UnexpectedFailureText(source, {})},
                            std::nullopt,
                            {},
                            {}},
                           std::nullopt}};
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (int i = 0; i < loan.Count() && size_t(i) + 1 < runs.size(); ++i) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // no room for another thread: those there read it all
            }
        }
        work();
    }
    std::vector<Piece> pieces;
    for (std::vector<Piece>& run : read)
        std::move(run.begin(), run.end(), std::back_inserter(pieces));
    return JoinedOutcome(pieces, source);
}

} // namespace

SlotOutcome WriteLibraryPdfPages(const QByteArray& source, PixelBudget& budget, int quarterTurns,
                                 CoreShare* cores, const std::atomic<bool>* cancelled, int picture,
                                 ComposedFrames* frames)
{
    if (picture < 0 && IsStillWebp(source))
        return StillWebpPage(source, budget, quarterTurns);
    PictureFile file(source);
    if (picture < 0 && file.ReadByLibheif()) {
        if (std::optional<SlotOutcome> page = StraightHeifPage(source, budget, quarterTurns, cancelled))
            return std::move(*page);
    }
    if (picture < 0 && !file.Refused()) {
        if (const std::optional<PngHeader> png = PngHeaderOf(source)) {
            if (std::optional<SlotOutcome> page = PngPage(source, *png, budget, quarterTurns, cancelled))
                return std::move(*page);
        }
    }
    if (picture >= 0 && MayHoldSeparatePictures(source)) {
        if (!file.Refused()) {
            if (std::optional<SlotOutcome> page = TiffPage(source, picture, false, budget, quarterTurns,
                                                           cancelled))
                return std::move(*page);
        }
        return PagesOf(file, source, picture, budget, quarterTurns, cancelled);
    }
    // A TIFF of one plain page.
    if (picture < 0 && !file.Refused() && MayHoldSeparatePictures(source)) {
        if (std::optional<SlotOutcome> page = TiffPage(source, 0, true, budget, quarterTurns, cancelled))
            return std::move(*page);
    }
    if (picture >= 0) {
        // An animation's frame builds on those before it.
        if (frames)
            return FramePage(file, source, picture, budget, quarterTurns, cancelled, *frames);
        ComposedFrames alone({PageSource(source, 0, picture)}, 0);
        return FramePage(file, source, picture, budget, quarterTurns, cancelled, alone);
    }
    if (cores) {
        if (const std::vector<std::uint64_t> costs = SeparatePictureCosts(file, source); costs.size() > 1)
            return PicturesSideBySide(file, source, costs, budget, quarterTurns, *cores, cancelled);
    }
    return PagesOf(file, source, std::nullopt, budget, quarterTurns, cancelled);
}
