#include "SplicingOutput.h"

#include "PdfTexts.h"
#include "PictureFileData.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <map>
#include <stdexcept>

namespace {

// 32 hexadecimal digits of this document's key, then 16 of the picture's number: no
// other data of the document holds them but by a chance of one in 2^128.
constexpr size_t kKeyDigits = 32;
constexpr size_t kStandInBytes = kKeyDigits + 16;
// A picture's data goes through qpdf below this.
constexpr long long kSpliceFromBytes = 64 * 1024;
// What is always held back: a stand-in's stream length comes just before it, and a
// stand-in may lie across two writes.
constexpr size_t kHeldBackBytes = 4096;
// What is let out at least at once, so that little is moved in what stays held.
constexpr size_t kEmitBytes = 64 * 1024;
// A cross-reference table's entry, its header at most, and room for the trailer after it.
constexpr size_t kEntryBytes = 20;
constexpr size_t kTableHeaderBytes = 32;
constexpr size_t kTrailerBytes = 4096;
// A picture's file is read in pieces of this, into one buffer for all.
constexpr size_t kPieceBytes = 1024 * 1024;
// The largest offset a table's entry can tell.
constexpr long long kLargestOffset = 9999999999LL;

constexpr char kStartXref[] = "startxref\n";
constexpr char kEnd[] = "\n%%EOF\n";

std::string NewKey()
{
    quint32 words[kKeyDigits / 8];
    QRandomGenerator::system()->fillRange(words);
    std::string key;
    for (quint32 word : words) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", word);
        key += digits;
    }
    return key;
}

std::string Hex16(size_t value)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016zx", value);
    return digits;
}

std::string LengthBefore(long long length)
{
    return "/Length " + std::to_string(length) + " >>\nstream\n";
}

[[noreturn]] void Unexpected(SpliceFault fault)
{
    throw std::runtime_error(SpliceFailureText(fault));
}

bool AllDigits(const std::string& text, size_t from, size_t to, int (*isDigit)(int))
{
    return from < to
           && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                          text.begin() + static_cast<std::ptrdiff_t>(to),
                          [isDigit](char c) { return isDigit(static_cast<unsigned char>(c)) != 0; });
}

// A plain table as qpdf 11 writes it: one subsection from object 0, one entry of 20
// bytes for each object, at the offset `place` gives for it.
template <typename Place>
std::string TableText(const std::vector<long long>& offsets, Place place)
{
    std::string text = "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    text.reserve(text.size() + kEntryBytes * offsets.size());
    for (size_t object = 1; object < offsets.size(); ++object) {
        const long long offset = place(offsets[object]);
        if (offset < 0 || offset > kLargestOffset)
            Unexpected(SpliceFault::TooLargeForCrossReference);
        char entry[kEntryBytes + 1];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
        text.append(entry, kEntryBytes);
    }
    return text;
}

} // namespace

SplicingOutput::SplicingOutput(std::FILE* out, std::function<bool()> stopped)
    : Pipeline("the joined document", nullptr), file_("the joined document", out),
      stopped_(std::move(stopped)), key_(NewKey()), heldBack_(kHeldBackBytes)
{}

void SplicingOutput::SetPictureData(QPDFObjectHandle& image, const PassThroughPicture& picture,
                                    const QPDFObjectHandle& filter, const QPDFObjectHandle& parameters)
{
    if (picture.madeData.isEmpty() && PictureDataBytes(picture) >= kSpliceFromBytes) {
        pictures_.push_back(picture);
        images_.push_back(image);
        standInAt_.push_back(-1);
        image.replaceStreamData(key_ + Hex16(pictures_.size() - 1), filter, parameters);
        return;
    }
    // Each range in one piece: qpdf holds the data whole, growing its buffer with every
    // piece it is given.
    image.replaceStreamData(
        [this, picture](Pipeline* pipeline) {
            ReadPictureData(picture, buffer_, 0, [pipeline](const unsigned char* data, size_t size) {
                pipeline->write(data, size);
            });
            pipeline->finish();
        },
        filter, parameters);
}

void SplicingOutput::Expect(size_t objects)
{
    heldBack_ = std::max(kHeldBackBytes, kTableHeaderBytes + kEntryBytes * (objects + 1) + kTrailerBytes);
}

void SplicingOutput::ThrowIfStopped() const
{
    if (stopped_ && stopped_())
        throw std::runtime_error("the writing was stopped");
}

void SplicingOutput::write(unsigned char const* data, size_t length)
{
    ThrowIfStopped();
    if (!Splices()) {
        file_.write(data, length);
        return;
    }
    held_.append(reinterpret_cast<const char*>(data), length);
    Process();
}

void SplicingOutput::finish()
{
    // qpdf may call this from a destructor, so nothing is put right here: see Complete.
}

void SplicingOutput::Complete(QPDFWriter& writer)
{
    if (Splices()) {
        Process();
        if (std::find(standInAt_.begin(), standInAt_.end(), -1) != standInAt_.end())
            Unexpected(SpliceFault::DataLeftOut);
        WriteTableRight(writer);
    }
    file_.finish();
}

void SplicingOutput::Process()
{
    // Each byte is looked at once or twice: only what came since the last look, and the
    // end of what was looked at before, where a stand-in may have begun.
    for (;;) {
        const size_t standIn = held_.find(key_, searchedTo_);
        if (standIn == std::string::npos) {
            searchedTo_ = std::max(searchedTo_,
                                   held_.size() >= kKeyDigits ? held_.size() - kKeyDigits + 1 : 0);
            break;
        }
        if (standIn + kStandInBytes > held_.size()) {
            searchedTo_ = standIn;
            break;
        }
        SpliceAt(standIn);
    }
    if (held_.size() >= heldBack_ + std::max(kEmitBytes, heldBack_))
        Emit(held_.size() - heldBack_);
}

void SplicingOutput::Emit(size_t bytes)
{
    if (bytes == 0)
        return;
    file_.write(reinterpret_cast<unsigned char const*>(held_.data()), bytes);
    held_.erase(0, bytes);
    heldAt_ += static_cast<long long>(bytes);
    searchedTo_ = searchedTo_ > bytes ? searchedTo_ - bytes : 0;
}

void SplicingOutput::SpliceAt(size_t standIn)
{
    const std::string before = LengthBefore(kStandInBytes);
    if (standIn < before.size() || held_.compare(standIn - before.size(), before.size(), before) != 0)
        Unexpected(SpliceFault::DataNotAtStream);
    const size_t numberAt = standIn + kKeyDigits;
    size_t index = 0;
    if (!AllDigits(held_, numberAt, standIn + kStandInBytes, &isxdigit)
        || std::from_chars(held_.data() + numberAt, held_.data() + standIn + kStandInBytes, index, 16).ec
               != std::errc())
        Unexpected(SpliceFault::DataNotKnown);
    // A picture's data goes in once, where qpdf wrote its stand-in.
    if (index >= pictures_.size() || standInAt_[index] >= 0)
        Unexpected(SpliceFault::DataNotKnown);
    const PassThroughPicture& picture = pictures_[index];
    const long long bytes = PictureDataBytes(picture);
    const std::string length = LengthBefore(bytes);

    Emit(standIn - before.size());
    const long long at = heldAt_ + static_cast<long long>(before.size());
    standInAt_[index] = at;
    file_.write(reinterpret_cast<unsigned char const*>(length.data()), length.size());
    ReadPictureData(picture, buffer_, kPieceBytes, [this](const unsigned char* data, size_t size) {
        ThrowIfStopped();
        file_.write(data, size);
    });
    const long long delta = static_cast<long long>(length.size()) - static_cast<long long>(before.size())
                            + bytes - static_cast<long long>(kStandInBytes);
    const long long total = splices_.empty() ? delta : splices_.back().delta + delta;
    splices_.push_back({at, total});
    held_.erase(0, before.size() + kStandInBytes);
    heldAt_ += static_cast<long long>(before.size() + kStandInBytes);
    searchedTo_ = 0;
}

long long SplicingOutput::DeltaBefore(long long offset) const
{
    // The splices come in order, each with the sum of all deltas up to it.
    const auto after = std::partition_point(splices_.begin(), splices_.end(),
                                            [offset](const Splice& splice) { return splice.at < offset; });
    return after == splices_.begin() ? 0 : std::prev(after)->delta;
}

void SplicingOutput::CheckEveryStandIn(QPDFWriter& writer, const std::vector<long long>& offsets,
                                       long long tableAt) const
{
    std::vector<long long> sorted(offsets.begin() + 1, offsets.end());
    std::sort(sorted.begin(), sorted.end());
    for (size_t picture = 0; picture < images_.size(); ++picture) {
        const QPDFObjGen written = writer.getRenumberedObjGen(images_[picture].getObjGen());
        if (written.getGen() != 0 || written.getObj() <= 0 || size_t(written.getObj()) >= offsets.size())
            Unexpected(SpliceFault::DataLeftOut);
        // Its stand-in must lie within its own object, wherever that went.
        const long long begins = offsets[size_t(written.getObj())];
        const auto after = std::upper_bound(sorted.begin(), sorted.end(), begins);
        const long long ends = after == sorted.end() ? tableAt : *after;
        const long long at = standInAt_[picture];
        if (at <= begins || at + static_cast<long long>(kStandInBytes) >= ends)
            Unexpected(SpliceFault::DataNotAtStream);
    }
}

void SplicingOutput::WriteTableRight(QPDFWriter& writer)
{
    // Where the table begins, as the trailer's last lines tell it.
    const size_t endAt = held_.size() - std::min(held_.size(), sizeof kEnd - 1);
    if (held_.compare(endAt, std::string::npos, kEnd) != 0)
        Unexpected(SpliceFault::NoCrossReferenceEnd);
    const size_t start = held_.rfind(kStartXref, endAt);
    const size_t numberAt = start + sizeof kStartXref - 1;
    if (start == std::string::npos || !AllDigits(held_, numberAt, endAt, &isdigit) || endAt - numberAt > 12)
        Unexpected(SpliceFault::NoCrossReferenceEnd);
    const long long tableAt = std::stoll(held_.substr(numberAt, endAt - numberAt));

    // Where qpdf wrote each object: numbered from 1 on, none left out, none in a stream.
    const std::map<QPDFObjGen, QPDFXRefEntry> written = writer.getWrittenXRefTable();
    std::vector<long long> offsets(1, 0);
    offsets.reserve(written.size() + 1);
    for (const auto& [object, entry] : written) {
        if (object.getObj() != static_cast<int>(offsets.size()) || object.getGen() != 0
            || entry.getType() != 1 || entry.getOffset() >= tableAt)
            Unexpected(SpliceFault::CrossReferenceUnexpected);
        offsets.push_back(entry.getOffset());
    }
    if (tableAt < heldAt_ || (!splices_.empty() && tableAt <= splices_.back().at))
        Unexpected(SpliceFault::NoCrossReference);
    // The table must be the one qpdf says it wrote, byte for byte, the trailer after it.
    const size_t tableStart = static_cast<size_t>(tableAt - heldAt_);
    const std::string table = TableText(offsets, [](long long offset) { return offset; });
    const size_t trailerAt = tableStart + table.size();
    if (held_.compare(tableStart, table.size(), table) != 0 || trailerAt > start
        || held_.compare(trailerAt, 8, "trailer ") != 0)
        Unexpected(SpliceFault::CrossReferenceUnexpected);
    CheckEveryStandIn(writer, offsets, tableAt);

    const std::string moved = TableText(offsets,
                                        [this](long long offset) { return offset + DeltaBefore(offset); });
    const std::string end = std::to_string(tableAt + DeltaBefore(tableAt)) + kEnd;
    // The objects still held as they are, then the table put right, the trailer as it
    // is up to startxref's number, and that number put right.
    file_.write(reinterpret_cast<unsigned char const*>(held_.data()), tableStart);
    file_.write(reinterpret_cast<unsigned char const*>(moved.data()), moved.size());
    file_.write(reinterpret_cast<unsigned char const*>(held_.data()) + trailerAt, numberAt - trailerAt);
    file_.write(reinterpret_cast<unsigned char const*>(end.data()), end.size());
    heldAt_ += static_cast<long long>(held_.size());
    held_.clear();
}
