#pragma once

#include <cstdint>

// What the program and its PDF page drawer (folivane-pdfpage) say to each other over the
// socket that is the drawer's standard input and output. Each request is a header, then
// the document's path and password bytes; each answer a header, then for a drawn page
// its pixels, three bytes a pixel, row after row. The drawer opens no file by its name:
// a request for another document than the one before carries the descriptor the
// program opened it with (SCM_RIGHTS, with the header's bytes); the path names it.

namespace pdfpage {

enum class Ask : std::int32_t { Count = 1, Size = 2, Draw = 3, Probe = 9 };

// What a Probe request (the tests') tries with its path, as a document could make the
// renderer try: the answer's `outcome` is 0 when it was done, else the system's error.
enum class Probe : std::int32_t { Read = 0, Write = 1, Run = 2, Connect = 3 };

struct Request {
    Ask ask = Ask::Count;
    std::int32_t page = 0;
    std::int32_t width = 0; // pixels, for Draw
    std::int32_t height = 0; // pixels, for Draw
    std::int32_t pathBytes = 0;
    std::int32_t passwordBytes = 0;
    std::int32_t document = 0; // 1: the document's descriptor comes with the header; for
        // Probe, what is tried (pdfpage::Probe)
};

// Probe: `outcome` as above; `pages` the Landlock ABI the drawer is confined by (0: none),
// `width` 1 when processes and sockets are refused.
// Count: `outcome` as PdfDocumentPages::Outcome, `pages`, then, when opened, each page's
// size in points as it shows (`pages` pairs of doubles, width and height). Size: `outcome` 0 when the
// page is there, its size in points as it shows. Draw: `outcome` 0 when drawn, then the
// pixels of the size asked.
struct Answer {
    std::int32_t outcome = 0;
    std::int32_t pages = 0;
    double width = 0;
    double height = 0;
};

// The largest side of a drawing asked: a tile at a high device pixel ratio.
constexpr std::int32_t LargestSide = 4096;

// The path and password of a request are never longer.
constexpr std::int32_t LargestName = 1 << 16;

} // namespace pdfpage
