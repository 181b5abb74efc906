#include "WebpPictures.h"

#include "ScaledWebp.h"

#include "OpenForReading.h"
#include "PictureReaders.h"
#include "ReadDeadline.h"
#include "ReadErrorText.h"
#include "ReadingTexts.h"
#include "RegularFile.h"
#include "StillPictureHeader.h"

#include <QColorSpace>
#include <QFile>

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// The file mapped, not read: libwebp takes the whole file at once, and a mapping costs
// only the pages it touches.
class MappedFile {
public:
    bool Open(const QByteArray& path)
    {
        if (IsNoRegularFile(path) || !OpenForReading(file_, path) || file_.size() <= 0)
            return false;
        data_ = file_.map(0, file_.size());
        return data_ != nullptr;
    }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return static_cast<std::size_t>(file_.size()); }

private:
    QFile file_;
    const std::uint8_t* data_ = nullptr; // unmapped with the file
};

// A decoding's configuration, whose output buffer libwebp may have made itself.
struct Decoding {
    WebPDecoderConfig config{};
    bool ready = false;
    Decoding() { ready = WebPInitDecoderConfig(&config) != 0; }
    ~Decoding() { WebPFreeDecBuffer(&config.output); }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;
};

struct IncrementalDeleter {
    void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

// The file is handed to the decoder a piece at a time (from the mapping, not copied):
// libwebp reports no progress and cannot be stopped, so the read's deadline is asked
// between pieces, each decoded in a few milliseconds. A lossless picture's decoding
// goes back to the start of its row at each piece: pieces of 64 KB cost a 12-megapixel
// one 13 % more processor time, of 256 KB 1 to 2 %; a lossy one's nothing.
constexpr std::size_t kPieceBytes = std::size_t(256) << 10;

// The picture decoded as `config` asks; VP8_STATUS_OK when whole. `tookTooLong` says
// whether it was given up at the read's deadline (see ReadDeadline.h).
VP8StatusCode DecodeInPieces(const MappedFile& file, WebPDecoderConfig& config, bool& tookTooLong)
{
    tookTooLong = false;
    const ReadDeadline deadline;
    const std::unique_ptr<WebPIDecoder, IncrementalDeleter> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder)
        return VP8_STATUS_OUT_OF_MEMORY;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < file.Size();) {
        given = std::min(file.Size(), given + kPieceBytes);
        status = WebPIUpdate(decoder.get(), file.Data(), given);
        if (ReadDeadline::Reached()) {
            tookTooLong = true;
            return VP8_STATUS_SUSPENDED;
        }
    }
    // Still waiting for more once the file has been given whole: it is cut short.
    return status == VP8_STATUS_SUSPENDED ? VP8_STATUS_NOT_ENOUGH_DATA : status;
}

struct DemuxDeleter {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

QByteArray IccProfileOf(const MappedFile& file)
{
    const WebPData data{file.Data(), file.Size()};
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demuxer(WebPDemux(&data));
    if (!demuxer || (WebPDemuxGetI(demuxer.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) == 0)
        return {};
    WebPChunkIterator chunk{};
    if (!WebPDemuxGetChunk(demuxer.get(), "ICCP", 1, &chunk))
        return {};
    QByteArray profile(reinterpret_cast<const char*>(chunk.chunk.bytes),
                       static_cast<qsizetype>(chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
    return profile;
}

QString FailureOf(VP8StatusCode status, const QByteArray& path)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return UnreadablePictureText(path);
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return UnsupportedPictureText(path);
    default:
        return DamagedFileText(path);
    }
}

// The file's features from its headers, held to the library's limits; false with
// `failure` where it is not to be decoded.
bool Features(const MappedFile& file, const QByteArray& path, Decoding& decoding, StillWebp& picture,
              QString& failure)
{
    const VP8StatusCode status = WebPGetFeatures(file.Data(), file.Size(), &decoding.config.input);
    if (status != VP8_STATUS_OK) {
        failure = FailureOf(status, path);
        return false;
    }
    const WebPBitstreamFeatures& features = decoding.config.input;
    if (features.has_animation || features.width <= 0 || features.height <= 0) {
        failure = UnsupportedPictureText(path);
        return false;
    }
    picture.size = QSize(features.width, features.height);
    // What the library would refuse to decode is refused before a sample is made.
    if (BeyondLibraryLimits(picture.size)) {
        failure = TooLargeText(path, picture.size);
        return false;
    }
    picture.alpha = features.has_alpha != 0;
    picture.lossy = features.format == 1;
    picture.iccProfile = IccProfileOf(file);
    return true;
}

} // namespace

bool IsStillWebp(const QByteArray& path)
{
    if (ReadersOf(path).readers != QList<QByteArray>{"WEBP"} || IsNoRegularFile(path))
        return false;
    QFile file;
    if (!OpenForReading(file, path))
        return false;
    const std::optional<StillPicture> still = StillPictureOfHeader(file.read(kStillPictureHeaderBytes));
    return still.has_value();
}

bool DecodeStillWebp(const QByteArray& path, StillWebp& picture, LargeBytes& samples, QString& failure)
{
    failure.clear();
    MappedFile file;
    Decoding decoding;
    if (!file.Open(path) || !decoding.ready) {
        failure = UnreadablePictureText(path);
        return false;
    }
    if (!Features(file, path, decoding, picture, failure))
        return false;
    const int channels = picture.alpha ? 4 : 3;
    const auto stride = static_cast<std::size_t>(picture.size.width()) * std::size_t(channels);
    samples.resize(stride * static_cast<std::size_t>(picture.size.height()));
    WebPDecoderConfig& config = decoding.config;
    config.options.use_threads = 1;
    config.output.colorspace = picture.alpha ? MODE_RGBA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = samples.data();
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = samples.size();
    bool tookTooLong = false;
    const VP8StatusCode status = DecodeInPieces(file, config, tookTooLong);
    if (status != VP8_STATUS_OK) {
        failure = tookTooLong ? TookTooLongText(path) : FailureOf(status, path);
        return false;
    }
    return true;
}

QImage ScaledStillWebp(const QByteArray& path, QSize wanted, StillWebp& picture, QString& failure)
{
    failure.clear();
    MappedFile file;
    Decoding decoding;
    if (!file.Open(path) || !decoding.ready) {
        failure = UnreadablePictureText(path);
        return {};
    }
    if (!Features(file, path, decoding, picture, failure))
        return {};
    const QSize size = wanted.expandedTo(QSize(1, 1)).boundedTo(picture.size);
    QImage image(size, QImage::Format_RGBA8888);
    if (image.isNull()) {
        failure = UnreadablePictureText(path);
        return {};
    }
    WebPDecoderConfig& config = decoding.config;
    config.options.use_threads = 1;
    if (size != picture.size) {
        config.options.use_scaling = 1;
        config.options.scaled_width = size.width();
        config.options.scaled_height = size.height();
    }
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
    config.output.u.RGBA.size = static_cast<std::size_t>(image.sizeInBytes());
    bool tookTooLong = false;
    const VP8StatusCode status = DecodeInPieces(file, config, tookTooLong);
    if (status != VP8_STATUS_OK) {
        failure = tookTooLong ? TookTooLongText(path) : FailureOf(status, path);
        return {};
    }
    if (!picture.iccProfile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(picture.iccProfile));
    return image;
}
