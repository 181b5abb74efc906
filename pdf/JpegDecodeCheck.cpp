#include "JpegDecodeCheck.h"

#include "ReadDeadline.h"

#include <QIODevice>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace {

constexpr qint64 kPieceBytes = qint64(64) << 10;

// libjpeg's own handler ends the process; this one jumps back to the caller, and
// every warning is counted (the default counting lives in the handler replaced here).
struct Checking {
    jpeg_error_mgr errors;
    std::jmp_buf back;
    jpeg_source_mgr source;
    QIODevice* file = nullptr;
    qint64 left = 0;
    unsigned char* piece = nullptr;
    int warnings = 0;
    bool tookTooLong = false;
    jpeg_progress_mgr progress;
    jpeg_decompress_struct info;
};

Checking& Of(j_common_ptr info)
{
    // The error manager is the first member.
    return *reinterpret_cast<Checking*>(info->err);
}

void JumpBack(j_common_ptr info)
{
    std::longjmp(Of(info).back, 1);
}

void CountWarning(j_common_ptr info, int level)
{
    if (level < 0)
        ++Of(info).warnings;
}

// libjpeg reports progress as it reads each scan of a file of several (which it
// reads whole before the first row) and at every row.
void GiveUpAtTheDeadline(j_common_ptr info)
{
    if (!ReadDeadline::Reached())
        return;
    Of(info).tookTooLong = true;
    std::longjmp(Of(info).back, 1);
}

void StartSource(j_decompress_ptr)
{}

// The next piece of the image; past its end (or where the file fails), an end marker
// after a warning, as libjpeg's own sources do.
boolean FillSource(j_decompress_ptr info)
{
    Checking& c = Of(reinterpret_cast<j_common_ptr>(info));
    const qint64 wanted = std::min(c.left, kPieceBytes);
    const qint64 got = wanted > 0 ? c.file->read(reinterpret_cast<char*>(c.piece), wanted) : 0;
    if (got <= 0) {
        ++c.warnings;
        static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
        c.source.next_input_byte = kEnd;
        c.source.bytes_in_buffer = 2;
        return TRUE;
    }
    c.left -= got;
    c.source.next_input_byte = c.piece;
    c.source.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    Checking& c = Of(reinterpret_cast<j_common_ptr>(info));
    while (count > 0) {
        if (c.source.bytes_in_buffer == 0)
            FillSource(info);
        const long here = std::min<long>(count, static_cast<long>(c.source.bytes_in_buffer));
        c.source.next_input_byte += here;
        c.source.bytes_in_buffer -= static_cast<size_t>(here);
        count -= here;
    }
}

void EndSource(j_decompress_ptr)
{}

// Plain C state only between setjmp and longjmp: nothing here has a destructor to skip.
bool Decode(Checking& c, JSAMPARRAY rows)
{
    if (setjmp(c.back) != 0)
        return false;
    if (jpeg_read_header(&c.info, TRUE) != JPEG_HEADER_OK)
        return false;
    c.info.scale_num = 1;
    c.info.scale_denom = 8;
    c.info.do_fancy_upsampling = FALSE;
    c.info.do_block_smoothing = FALSE;
    c.info.dct_method = JDCT_IFAST;
    // The samples as they are coded: no colour conversion, and so none of the merged
    // upsampling either.
    c.info.out_color_space = c.info.jpeg_color_space;
    jpeg_calc_output_dimensions(&c.info);
    const JDIMENSION rowBytes = c.info.output_width * static_cast<JDIMENSION>(c.info.output_components);
    if (rowBytes > 65536 * 4)
        return false;
    jpeg_start_decompress(&c.info);
    rows[0] = static_cast<JSAMPROW>(
        (*c.info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&c.info), JPOOL_IMAGE, rowBytes));
    // Rows skipped are still entropy-decoded, their coefficients thrown away without an
    // inverse transform; the last is read, since a skip to the very end would skip the
    // decoding of what is left too. A file of several scans was read whole above. The
    // skip reports no progress: it goes a band of whole rows of blocks at a time, the
    // deadline asked between.
    const JDIMENSION band = 64
                            * static_cast<JDIMENSION>(c.info.max_v_samp_factor * c.info.min_DCT_scaled_size);
    while (c.info.output_scanline + 1 < c.info.output_height) {
        GiveUpAtTheDeadline(reinterpret_cast<j_common_ptr>(&c.info));
        jpeg_skip_scanlines(&c.info, std::min(band, c.info.output_height - 1 - c.info.output_scanline));
    }
    while (c.info.output_scanline < c.info.output_height)
        jpeg_read_scanlines(&c.info, rows, 1);
    jpeg_finish_decompress(&c.info);
    return c.warnings == 0;
}

} // namespace

JpegCheck CheckJpegDecoding(QIODevice& file, qint64 length)
{
    const ReadDeadline deadline;
    std::vector<unsigned char> piece(static_cast<size_t>(std::min(length, kPieceBytes)) + 1);
    Checking c{};
    c.file = &file;
    c.left = length;
    c.piece = piece.data();
    c.info.err = jpeg_std_error(&c.errors);
    c.errors.error_exit = JumpBack;
    c.errors.emit_message = CountWarning;
    jpeg_create_decompress(&c.info);
    c.progress.progress_monitor = GiveUpAtTheDeadline;
    c.info.progress = &c.progress;
    c.source.init_source = StartSource;
    c.source.fill_input_buffer = FillSource;
    c.source.skip_input_data = SkipSource;
    c.source.resync_to_restart = jpeg_resync_to_restart;
    c.source.term_source = EndSource;
    c.info.src = &c.source;
    JSAMPROW row = nullptr;
    const bool whole = Decode(c, &row);
    jpeg_destroy_decompress(&c.info);
    if (c.tookTooLong)
        return JpegCheck::TookTooLong;
    return whole ? JpegCheck::Whole : JpegCheck::Damaged;
}
