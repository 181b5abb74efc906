#pragma once

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <memory>

// Owning handles for what Tesseract and Leptonica hand out, so every path releases it.

struct TessBaseApiDeleter {
    void operator()(tesseract::TessBaseAPI* api) const
    {
        api->End();
        delete api;
    }
};
using TessBaseApiPtr = std::unique_ptr<tesseract::TessBaseAPI, TessBaseApiDeleter>;

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

template <typename T>
struct DeleteArray {
    void operator()(T* text) const { delete[] text; }
};
// A word's text, which the iterator hands over for us to delete.
using TessTextPtr = std::unique_ptr<char, DeleteArray<char>>;
