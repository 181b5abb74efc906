#include "HuffmanJpeg.h"

#include "JpegErrors.h"
#include "ReadDeadline.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>

#include <jpeglib.h>

namespace {

// Plain C state only between setjmp and longjmp: nothing here has a destructor to skip.
struct Transcoding {
    JpegErrorJump errors;
    jpeg_decompress_struct source;
    jpeg_compress_struct target;
    unsigned char* out = nullptr;
    unsigned long outLength = 0;
};

// Reported at every row of blocks read or written: past the read's deadline the
// coding is given up, and the picture left to the library's read, which keeps to it too.
void GiveUpAtTheDeadline(j_common_ptr info)
{
    if (ReadDeadline::Reached())
        std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->back, 1);
}

bool Transcode(Transcoding& t)
{
    if (setjmp(t.errors.back) != 0)
        return false;
    jpeg_read_header(&t.source, TRUE);
    if (!t.source.arith_code || t.source.data_precision != 8)
        return false;
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&t.source);
    jpeg_mem_dest(&t.target, &t.out, &t.outLength);
    jpeg_copy_critical_parameters(&t.source, &t.target);
    t.target.arith_code = FALSE;
    t.target.optimize_coding = TRUE;
    // The markers that say how the components are stored stay as they were.
    t.target.write_JFIF_header = t.source.saw_JFIF_marker;
    t.target.write_Adobe_marker = t.source.saw_Adobe_marker;
    jpeg_write_coefficients(&t.target, coefficients);
    jpeg_finish_compress(&t.target);
    jpeg_finish_decompress(&t.source);
    // A file cut short or damaged reads with warnings, its missing parts made up: that
    // is left to the library's read, which tells the user.
    return t.errors.manager.num_warnings == 0;
}

} // namespace

std::optional<QByteArray> HuffmanCodedJpeg(QByteArrayView bytes)
{
    const ReadDeadline deadline;
    Transcoding t{};
    jpeg_progress_mgr progress{};
    progress.progress_monitor = GiveUpAtTheDeadline;
    t.source.err = UseJpegErrorJump(t.errors);
    t.target.err = &t.errors.manager;
    jpeg_create_decompress(&t.source);
    jpeg_create_compress(&t.target);
    t.source.progress = &progress;
    t.target.progress = &progress;
    jpeg_mem_src(&t.source, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    const bool done = Transcode(t);
    jpeg_destroy_compress(&t.target);
    jpeg_destroy_decompress(&t.source);
    std::optional<QByteArray> coded;
    if (done && t.out)
        coded = QByteArray(reinterpret_cast<const char*>(t.out), static_cast<qsizetype>(t.outLength));
    std::free(t.out);
    return coded;
}
