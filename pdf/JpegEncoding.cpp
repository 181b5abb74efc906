/*
 * Compresses gray or RGB samples to a JPEG in memory and works out how much room the coefficients
 * take meanwhile. JpegOf owns the codec: it installs the error handler, creates the compressor,
 * hands both to Encode in one Encoding, then copies the result out. An error inside Encode jumps
 * back to its setjmp and comes out as an empty array.
 */
#include "JpegEncoding.h"

#include "JpegErrors.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>

#include <jpeglib.h>

namespace {

// Plain C state only between setjmp and longjmp: nothing here has a destructor to skip.
struct Encoding {
    JpegErrorJump errors;
    jpeg_compress_struct target;
    unsigned char* out = nullptr;
    unsigned long outLength = 0;
};

bool Encode(Encoding& e, const unsigned char* samples, int width, int height, int components,
            JpegChroma chroma)
{
    // Comes back here a second time, with 1, when a libjpeg call below fails; the compressor is
    // left for JpegOf to destroy.
    if (setjmp(e.errors.back) != 0)
        return false;
    jpeg_mem_dest(&e.target, &e.out, &e.outLength);
    e.target.image_width = JDIMENSION(width);
    e.target.image_height = JDIMENSION(height);
    e.target.input_components = components;
    e.target.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&e.target);
    jpeg_set_quality(&e.target, kLossyQuality, TRUE);
    e.target.optimize_coding = TRUE;
    if (components == 3) {
        // Must follow jpeg_set_defaults, which sets these factors itself. The chroma components
        // stay at 1 x 1, so a luma factor of 2 halves the chroma that way.
        e.target.comp_info[0].h_samp_factor = chroma == JpegChroma::Full ? 1 : 2;
        e.target.comp_info[0].v_samp_factor = chroma == JpegChroma::HalvedBoth ? 2 : 1;
    }
    jpeg_start_compress(&e.target, TRUE);
    const size_t row = size_t(width) * size_t(components);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (e.target.next_scanline < e.target.image_height) {
        auto* line = const_cast<JSAMPROW>(samples + row * e.target.next_scanline);
        jpeg_write_scanlines(&e.target, &line, 1);
    }
    jpeg_finish_compress(&e.target);
    return true;
}

} // namespace

std::uint64_t JpegCodingBytes(int width, int height, int components, JpegChroma chroma)
{
    if (width <= 0 || height <= 0)
        return 0;
    const std::uint64_t across = components == 3 && chroma != JpegChroma::Full ? 2 : 1;
    const std::uint64_t down = components == 3 && chroma == JpegChroma::HalvedBoth ? 2 : 1;
    // Blocks of 8 x 8 in whole units of the chroma's sampling.
    const std::uint64_t unitsAcross = (std::uint64_t(width) + 8 * across - 1) / (8 * across);
    const std::uint64_t unitsDown = (std::uint64_t(height) + 8 * down - 1) / (8 * down);
    // For 100 x 50 with HalvedBoth, 7 x 4 units give 112 luma and 56 chroma blocks: 168 * 128 =
    // 21504 bytes.
    const std::uint64_t lumaBlocks = unitsAcross * across * unitsDown * down;
    const std::uint64_t chromaBlocks = components == 3 ? 2 * unitsAcross * unitsDown : 0;
    return (lumaBlocks + chromaBlocks) * 64 * 2;
}

QByteArray JpegOf(const unsigned char* samples, int width, int height, int components, JpegChroma chroma)
{
    if (width <= 0 || height <= 0 || (components != 1 && components != 3))
        return {};
    Encoding e;
    e.target.err = UseJpegErrorJump(e.errors);
    jpeg_create_compress(&e.target);
    const bool encoded = Encode(e, samples, width, height, components, chroma);
    jpeg_destroy_compress(&e.target);
    QByteArray jpeg;
    if (encoded && e.out)
        jpeg = QByteArray(reinterpret_cast<const char*>(e.out), qsizetype(e.outLength));
    std::free(e.out);
    return jpeg;
}
