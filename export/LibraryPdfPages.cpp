#include "LibraryPdfPages.h"

#include "SourcePdf.h"

#include "CalibratedToSrgb.h"
#include "ComposedFrames.h"
#include "CoreShare.h"
#include "DecodedPictures.h"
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
#include "TurnUpright.h"
#include "WebpPictures.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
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

// Each frame of an animation is stored as what changed since the one before, at an
// offset of its own; a page shows the whole frame as a viewer does.
void ComposeFrames(WandPtr& wand)
{
    if (!IsAnimation(wand.get()))
        return;
    WandPtr composed(MagickCoalesceImages(wand.get()));
    if (composed && MagickGetNumberImages(composed.get()) == MagickGetNumberImages(wand.get()))
        wand = std::move(composed);
}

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
    ComposeFrames(wand);
    DropPrivateCanvases(wand.get());
    CalibratedPngsToSrgb(wand.get(), source);
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    if (file.ReadDamaged())
        written.reports.append(DamagedPictureText(source));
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

// Adds a copy of the pictures of `more` after the last of `wand`.
void Append(MagickWand* wand, MagickWand* more)
{
    if (MagickGetNumberImages(wand) > 0)
        MagickSetLastIterator(wand);
    MagickAddImage(wand, more);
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
    composed.count = static_cast<int>(MagickGetNumberImages(wand.get()));
    const bool animation = IsAnimation(wand.get());
    MagickSetFirstIterator(wand.get());
    size_t width = 0;
    size_t height = 0;
    ssize_t x = 0;
    ssize_t y = 0;
    MagickGetImagePage(wand.get(), &width, &height, &x, &y);
    if (width == 0 || height == 0) {
        width = MagickGetImageWidth(wand.get());
        height = MagickGetImageHeight(wand.get());
    }
    const std::vector<int> chosen = choose(composed.count, PixelBudget::PixelBytes(width, height));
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
    const WandPtr clear = NewWand();
    {
        const PixelWandPtr none(NewPixelWand());
        PixelSetColor(none.get(), "none");
        MagickNewImage(clear.get(), 1, 1, none.get());
        MagickSetImageAlphaChannel(clear.get(), TransparentAlphaChannel);
        MagickSetImagePage(clear.get(), width, height, 0, 0);
        MagickSetImageDispose(clear.get(), NoneDispose);
    }
    WandPtr left; // the canvas as the frame before left it
    std::size_t next = 0;
    for (int index = 0; next < chosen.size(); ++index) {
        if (cancelled && *cancelled)
            break;
        const WandPtr step = NewWand();
        if (left)
            Append(step.get(), left.get());
        MagickSetIteratorIndex(wand.get(), index);
        const WandPtr frame(MagickGetImage(wand.get()));
        Append(step.get(), frame.get());
        Append(step.get(), clear.get());
        const WandPtr out(MagickCoalesceImages(step.get()));
        if (!out || MagickGetNumberImages(out.get()) != MagickGetNumberImages(step.get())) {
            composed.read = false;
            composed.failure = UnexpectedFailureText(source, {});
            composed.frames.clear();
            return composed;
        }
        if (index == chosen[next]) {
            MagickSetIteratorIndex(out.get(), left ? 1 : 0);
            WandPtr shown(MagickGetImage(out.get()));
            MagickSetImagePage(shown.get(), width, height, x, y);
            hand(index, std::move(shown));
            ++next;
        }
        MagickSetLastIterator(out.get());
        left.reset(MagickGetImage(out.get()));
        MagickSetImagePage(left.get(), width, height, 0, 0);
        MagickSetImageDispose(left.get(), NoneDispose);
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
    // A thread's samples, kept for its next picture up to a screenshot's size: fresh
    // memory for each picture cost the kernel more than libpng's decoding.
    static thread_local LargeBytes decoded;
    const auto letGo = qScopeGuard([] {
        if (decoded.capacity() > (std::size_t(8) << 20))
            LargeBytes().swap(decoded);
    });
    switch (DecodePng(source, png, decoded, cancelled)) {
    case PngRead::Decoded:
        break;
    case PngRead::ForTheLibrary:
        return std::nullopt;
    case PngRead::TookTooLong:
        return SlotOutcome{SlotOutcome::Outcome::Unreadable, {TookTooLongText(source)}, std::nullopt, {}, {}};
    case PngRead::Cancelled:
        return SlotOutcome{
            SlotOutcome::Outcome::Unreadable, {UnreadablePictureText(source)}, std::nullopt, {}, {}};
    }
    DecodedSamples what;
    what.size = png.size;
    what.alpha = png.alpha;
    what.iccProfile = png.iccProfile;
    what.components = png.components;
    what.sixteen = png.sixteen;
    what.likeLibraryPng = true;
    // The library reads a palette with transparency as plain colours.
    what.palette = png.palette && !png.alpha;
    what.resolution = png.resolution;
    SlotOutcome written{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    written.decoded.append(DecodedPictureOfSamples(decoded, what, quarterTurns));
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

// What each picture of the file costs, where its pictures can be read one by one (one
// ping of the whole file); a single cost where they cannot.
std::vector<std::uint64_t> SeparatePictureCosts(PictureFile file, const QByteArray& source)
{
    std::vector<std::uint64_t> costs;
    if (MayHoldSeparatePictures(source) && SelectedPictureName(source, 0)) {
        const WandPtr wand = NewWand();
        if (file.Ping(wand.get())) {
            MagickResetIterator(wand.get());
            while (MagickNextImage(wand.get()) == MagickTrue)
                costs.push_back(CostOfPicture(wand.get(), source));
        }
    }
    if (costs.empty())
        costs.push_back(0);
    return costs;
}

// The outcome of a file from those of its pictures, in order: its pages are all that
// were written. A picture whose pages could not be written leaves the document
// incomplete; a file none of whose pictures could be read is told once.
SlotOutcome JoinedOutcome(const std::vector<SlotOutcome>& pieces)
{
    const bool noneRead = std::all_of(pieces.begin(), pieces.end(), [](const SlotOutcome& piece) {
        return piece.outcome == SlotOutcome::Outcome::Unreadable;
    });
    if (noneRead)
        return pieces.front();
    SlotOutcome joined{SlotOutcome::Outcome::Written, {}, std::nullopt, {}, {}};
    for (const SlotOutcome& piece : pieces) {
        joined.reports += piece.reports;
        joined.decoded += piece.decoded;
        if (piece.outcome == SlotOutcome::Outcome::NotWritten)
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

// The file's pictures, of the costs given, in runs of neighbours, about four for each of
// `readers`: the library walks a TIFF's pages before the first it reads, so a read of
// each page alone costs the square of the pages in time, and each reader holds what it
// walked.
std::vector<Run> RunsOf(const std::vector<std::uint64_t>& costs, int readers)
{
    const int count = static_cast<int>(costs.size());
    std::vector<Run> runs;
    const int longest = std::max(1, (count + 4 * readers - 1) / (4 * readers));
    for (int picture = 0; picture < count; ++picture) {
        const std::uint64_t cost = costs[size_t(picture)];
        if (runs.empty() || runs.back().count >= longest || runs.back().cost + cost > kRunBytes)
            runs.push_back({picture, 0, 0});
        ++runs.back().count;
        runs.back().cost += cost;
    }
    return runs;
}

// A run's pages: read at once, or, where that fails or gives other than a page for each
// picture, each picture by itself, so that a damaged page costs only itself.
SlotOutcome PagesOfRun(const PictureFile& file, const QByteArray& source, const Run& run, PixelBudget& budget,
                       int quarterTurns, const std::atomic<bool>* cancelled)
{
    if (run.count > 1) {
        SlotOutcome all = PagesRead(file, source, {run.first, run.count}, run.cost, budget, quarterTurns,
                                    cancelled);
        if (all.outcome == SlotOutcome::Outcome::Written && all.decoded.size() == run.count)
            return all;
        if (cancelled && cancelled->load())
            return all;
    }
    std::vector<SlotOutcome> pieces;
    for (int picture = run.first; picture < run.first + run.count; ++picture)
        pieces.push_back(PagesOf(file, source, picture, budget, quarterTurns, cancelled));
    return JoinedOutcome(pieces);
}

// The file's pictures read in runs, on this thread and on the cores free besides.
SlotOutcome PicturesSideBySide(const PictureFile& file, const QByteArray& source,
                               const std::vector<std::uint64_t>& costs, PixelBudget& budget, int quarterTurns,
                               CoreShare& cores, const std::atomic<bool>* cancelled)
{
    const CoreShare::Loan loan(cores, static_cast<int>(costs.size()) - 1);
    const std::vector<Run> runs = RunsOf(costs, loan.Count() + 1);
    std::vector<SlotOutcome> pieces(runs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t at = next++; at < runs.size(); at = next++) {
            SlotOutcome& piece = pieces[at];
            try {
                piece = PagesOfRun(file, source, runs[at], budget, quarterTurns, cancelled);
            } catch (const std::exception& error) {
                piece = {SlotOutcome::Outcome::NotWritten,
                         {UnexpectedFailureText(source, error.what())},
                         std::nullopt,
                         {},
                         {}};
            } catch (...) {
                piece = {SlotOutcome::Outcome::NotWritten,
                         {UnexpectedFailureText(source, {})},
                         std::nullopt,
                         {},
                         {}};
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (int i = 0; i < loan.Count() && size_t(i) + 1 < runs.size(); ++i)
            helpers.emplace_back(work);
        work();
    }
    return JoinedOutcome(pieces);
}

} // namespace

SlotOutcome WriteLibraryPdfPages(const QByteArray& source, PixelBudget& budget, int quarterTurns,
                                 CoreShare* cores, const std::atomic<bool>* cancelled, int picture,
                                 ComposedFrames* frames)
{
    if (picture < 0 && IsStillWebp(source))
        return StillWebpPage(source, budget, quarterTurns);
    const PictureFile file(source);
    if (picture < 0 && !file.Refused()) {
        if (const std::optional<PngHeader> png = PngHeaderOf(source)) {
            if (std::optional<SlotOutcome> page = PngPage(source, *png, budget, quarterTurns, cancelled))
                return std::move(*page);
        }
    }
    if (picture >= 0 && MayHoldSeparatePictures(source))
        return PagesOf(file, source, picture, budget, quarterTurns, cancelled);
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
