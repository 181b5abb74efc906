#include "SplicingOutput.h"

#include "PdfTexts.h"
#include "PictureFileData.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace {

// 32 hexadecimal digits of this document's key, then 16 of the picture's number: no
// other data of the document holds them but by a chance of one in 2^128.
constexpr size_t kKeyDigits = 32;
constexpr size_t kStandInBytes = kKeyDigits + 16;
// A picture's data goes through qpdf below this.
constexpr long long kSpliceFromBytes = 64 * 1024;
// What qpdf wrote is looked at in pieces of this, and this much of its end is held back,
// since a stand-in's stream length comes just before it and a stand-in or the table's
// start may lie across two pieces.
constexpr size_t kFeedBytes = 64 * 1024;
constexpr size_t kHeldBackBytes = 1024;
// A picture's file is read in pieces of this, into one buffer for all.
constexpr size_t kPieceBytes = 1024 * 1024;

constexpr char kTableStart[] = "endobj\nxref\n";
constexpr size_t kEndObj = 7; // "endobj\n"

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

} // namespace

SplicingOutput::SplicingOutput(std::FILE* out, std::function<bool()> stopped)
    : Pipeline("the joined document", nullptr), file_("the joined document", out),
      stopped_(std::move(stopped)), key_(NewKey())
{}

void SplicingOutput::SetPictureData(QPDFObjectHandle& image, const PassThroughPicture& picture,
                                    const QPDFObjectHandle& filter, const QPDFObjectHandle& parameters)
{
    if (picture.madeData.isEmpty() && PictureDataBytes(picture) >= kSpliceFromBytes) {
        pictures_.push_back(picture);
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
    while (length > 0) {
        const size_t piece = std::min(length, kFeedBytes);
        held_.append(reinterpret_cast<const char*>(data), piece);
        data += piece;
        length -= piece;
        Process();
    }
}

void SplicingOutput::finish()
{
    // qpdf may call this from a destructor, so nothing is put right here: see Complete.
}

void SplicingOutput::Complete()
{
    if (Splices()) {
        Process();
        WriteTableRight();
    }
    file_.finish();
}

void SplicingOutput::Process()
{
    for (;;) {
        const size_t standIn = held_.find(key_);
        if (standIn != std::string::npos && standIn + kStandInBytes <= held_.size()) {
            SpliceAt(standIn);
            continue;
        }
        const size_t table = held_.find(kTableStart);
        if (table != std::string::npos && table < standIn) {
            // Held from here to the end, to be put right then.
            Emit(table + kEndObj);
            tableAt_ = heldAt_;
            continue;
        }
        if (tableAt_ < 0 && held_.size() > kHeldBackBytes)
            Emit(held_.size() - kHeldBackBytes);
        return;
    }
}

void SplicingOutput::Emit(size_t bytes)
{
    if (bytes == 0)
        return;
    file_.write(reinterpret_cast<unsigned char const*>(held_.data()), bytes);
    held_.erase(0, bytes);
    heldAt_ += static_cast<long long>(bytes);
}

void SplicingOutput::SpliceAt(size_t standIn)
{
    const std::string before = LengthBefore(kStandInBytes);
    if (standIn < before.size() || held_.compare(standIn - before.size(), before.size(), before) != 0)
        Unexpected(SpliceFault::DataNotAtStream);
    const size_t index = std::stoull(held_.substr(standIn + kKeyDigits, kStandInBytes - kKeyDigits), nullptr,
                                     16);
    if (index >= pictures_.size())
        Unexpected(SpliceFault::DataNotKnown);
    const PassThroughPicture& picture = pictures_[index];
    const long long bytes = PictureDataBytes(picture);
    const std::string length = LengthBefore(bytes);

    Emit(standIn - before.size());
    file_.write(reinterpret_cast<unsigned char const*>(length.data()), length.size());
    ReadPictureData(picture, buffer_, kPieceBytes, [this](const unsigned char* data, size_t size) {
        ThrowIfStopped();
        file_.write(data, size);
    });
    const long long delta = static_cast<long long>(length.size()) - static_cast<long long>(before.size())
                            + bytes - static_cast<long long>(kStandInBytes);
    const long long total = splices_.empty() ? delta : splices_.back().delta + delta;
    splices_.push_back({heldAt_ + static_cast<long long>(before.size()), total});
    held_.erase(0, before.size() + kStandInBytes);
    heldAt_ += static_cast<long long>(before.size() + kStandInBytes);
    // What looked like the table's start came before a picture: it was only data.
    tableAt_ = -1;
}

long long SplicingOutput::DeltaBefore(long long offset) const
{
    // The splices come in order, each with the sum of all deltas up to it.
    const auto after = std::partition_point(splices_.begin(), splices_.end(),
                                            [offset](const Splice& splice) { return splice.at < offset; });
    return after == splices_.begin() ? 0 : std::prev(after)->delta;
}

void SplicingOutput::WriteTableRight()
{
    if (tableAt_ < 0 || held_.compare(0, 5, "xref\n") != 0)
        Unexpected(SpliceFault::NoCrossReference);
    size_t at = 5;
    while (held_.compare(at, 7, "trailer") != 0) {
        const size_t lineEnd = held_.find('\n', at);
        const size_t space = held_.find(' ', at);
        if (lineEnd == std::string::npos || space == std::string::npos || space > lineEnd)
            Unexpected(SpliceFault::CrossReferenceUnexpected);
        const long long count = std::stoll(held_.substr(space + 1, lineEnd - space - 1));
        at = lineEnd + 1;
        for (long long entry = 0; entry < count; ++entry, at += 20) {
            if (at + 20 > held_.size())
                Unexpected(SpliceFault::CrossReferenceCut);
            if (held_[at + 17] != 'n')
                continue;
            const long long offset = std::stoll(held_.substr(at, 10));
            const long long moved = offset + DeltaBefore(offset);
            if (moved < 0 || moved > 9999999999LL)
                Unexpected(SpliceFault::TooLargeForCrossReference);
            const std::string digits = std::to_string(moved);
            held_.replace(at, 10, std::string(10 - digits.size(), '0') + digits);
        }
    }
    const size_t start = held_.rfind("startxref\n");
    const size_t numberAt = start + 10;
    const size_t numberEnd = start == std::string::npos ? std::string::npos : held_.find('\n', numberAt);
    if (numberEnd == std::string::npos
        || std::stoll(held_.substr(numberAt, numberEnd - numberAt)) != tableAt_)
        Unexpected(SpliceFault::NoCrossReferenceEnd);
    held_.replace(numberAt, numberEnd - numberAt, std::to_string(tableAt_ + DeltaBefore(tableAt_)));
    Emit(held_.size());
}
