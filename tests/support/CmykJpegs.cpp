/*
 * Turns a picture into inverted CMYK inks and has libjpeg compress them into memory. CmykJpegOf
 * computes the inks and owns the compressor and the output buffer, while Write does the
 * compressing behind a setjmp. An error of libjpeg there jumps back and becomes false, so the
 * clean-up in CmykJpegOf runs either way.
 */
#include "CmykJpegs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

struct Failure {
    // Has to stay the first member: JumpBack gets a pointer to it and casts that to the whole
    // Failure.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr codec)
{
    // libjpeg's error_exit must not return to its caller, and the library's own one ends the
    // process.
    std::longjmp(reinterpret_cast<Failure*>(codec->err)->back, 1);
}

// Plain C state only between setjmp and longjmp.
struct Writing {
    Failure failure;
    jpeg_compress_struct target;
    // Null here makes jpeg_mem_dest allocate the buffer itself, with malloc, hence the std::free
    // in CmykJpegOf.
    unsigned char* out = nullptr;
    unsigned long outLength = 0;
};

bool Write(Writing& w, const unsigned char* inks, int width, int height, CmykJpegCoding coding,
           const QByteArray& iccProfile)
{
    if (setjmp(w.failure.back) != 0)
        return false;
    jpeg_mem_dest(&w.target, &w.out, &w.outLength);
    w.target.image_width = JDIMENSION(width);
    w.target.image_height = JDIMENSION(height);
    w.target.input_components = 4;
    w.target.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&w.target);
    jpeg_set_colorspace(&w.target, coding == CmykJpegCoding::Ycck ? JCS_YCCK : JCS_CMYK);
    jpeg_set_quality(&w.target, 95, TRUE);
    // Comes after jpeg_set_colorspace, which sets this flag too and would undo the choice for
    // Unmarked.
    w.target.write_Adobe_marker = coding == CmykJpegCoding::Unmarked ? FALSE : TRUE;
    jpeg_start_compress(&w.target, TRUE);
    // The profile's markers have to be written after the start of compression and before the first
    // scanline.
    if (!iccProfile.isEmpty())
        jpeg_write_icc_profile(&w.target, reinterpret_cast<const JOCTET*>(iccProfile.constData()),
                               unsigned(iccProfile.size()));
    while (w.target.next_scanline < w.target.image_height) {
        // Rows lie packed, 4 bytes a pixel with no padding, as CmykJpegOf fills them.
        auto* row = const_cast<JSAMPROW>(inks + size_t(width) * 4 * w.target.next_scanline);
        jpeg_write_scanlines(&w.target, &row, 1);
    }
    jpeg_finish_compress(&w.target);
    return true;
}

} // namespace

QByteArray CmykJpegOf(const QImage& picture, CmykJpegCoding coding, const QByteArray& iccProfile)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<unsigned char> inks(size_t(rgb.width()) * size_t(rgb.height()) * 4);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            const int lightest = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            // The share of a colour ink left once black is taken out. For the pixel 200, 100, 50
            // the lightest is 200, so the inks are 0, 127 and 191, stored as 255, 128 and 64. A
            // black pixel has lightest 0 and would divide by zero, so it gets no colour ink at
            // all.
            const auto ink = [lightest](int value) {
                return lightest == 0 ? 0 : (lightest - value) * 255 / lightest;
            };
            unsigned char* to = inks.data() + (size_t(y) * size_t(rgb.width()) + size_t(x)) * 4;
            // Stored inverted, as the Adobe marker says.
            to[0] = static_cast<unsigned char>(255 - ink(qRed(pixel)));
            to[1] = static_cast<unsigned char>(255 - ink(qGreen(pixel)));
            to[2] = static_cast<unsigned char>(255 - ink(qBlue(pixel)));
            // The black ink is 255 - lightest, and inverting it gives lightest again.
            to[3] = static_cast<unsigned char>(lightest);
        }
    }
    Writing w;
    w.target.err = jpeg_std_error(&w.failure.manager);
    w.failure.manager.error_exit = JumpBack;
    jpeg_create_compress(&w.target);
    const bool written = Write(w, inks.data(), rgb.width(), rgb.height(), coding, iccProfile);
    jpeg_destroy_compress(&w.target);
    QByteArray jpeg;
    if (written && w.out)
        jpeg = QByteArray(reinterpret_cast<const char*>(w.out), qsizetype(w.outLength));
    std::free(w.out);
    return jpeg;
}
