#include "LibraryFatalErrors.h"

#include "ReadingTexts.h"

#include <wand/MagickWand.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include <unistd.h>

namespace {

// Two lines, so that one can be made while the other may be written.
std::array<std::array<char, 1024>, 2> lines{};
std::atomic<int> ready{-1};

void EndAtOnce(const ExceptionType, const char*, const char*)
{
    const int line = ready.load();
    if (line >= 0) {
        const char* text = lines[size_t(line)].data();
        for (size_t left = std::strlen(text); left > 0;) {
            const ssize_t written = write(STDERR_FILENO, text, left);
            if (written <= 0)
                break;
            text += written;
            left -= size_t(written);
        }
    }
    _exit(2);
}

} // namespace

void EndCleanlyOnLibraryFatalError()
{
    const int line = ready.load() == 0 ? 1 : 0;
    const QByteArray text = "folivane: " + LibraryCouldNotGoOnText().toLocal8Bit() + '\n';
    const size_t length = std::min(size_t(text.size()), lines[size_t(line)].size() - 1);
    std::memcpy(lines[size_t(line)].data(), text.constData(), length);
    lines[size_t(line)][length] = '\0';
    ready = line;
    SetFatalErrorHandler(EndAtOnce);
    // The library's messages are read from its files at their first use, under a lock
    // that the same thread takes again should that reading run out of memory: read now,
    // while there is memory, a failure later finds them.
    (void)GetLocaleMessage("Resource/Limit/Fatal/MemoryAllocationFailed");
}
