// folivane-pdfpage: draws a PDF document's pages for their tiles in a process of its own,
// so that a document which makes the renderer crash, or take all memory, costs only this
// process. Its address space is bounded and it is confined (DrawerConfinement.h) before
// it reads anything: the documents come as descriptors; the program kills it when a page
// takes too long and starts another.
//
//     folivane-pdfpage MEMORY-MEGABYTES
//
// reads requests (PdfPageProtocol.h) on standard input and answers on standard output.

#include "DrawerConfinement.h"
#include "PdfPageProtocol.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool ReadAll(void* data, size_t bytes)
{
    auto* at = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t got = ::read(STDIN_FILENO, at, bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        bytes -= static_cast<size_t>(got);
    }
    return true;
}

// The request's header and the descriptor that came with it, or -1.
bool ReadRequest(pdfpage::Request& request, int& descriptor)
{
    descriptor = -1;
    auto* at = reinterpret_cast<char*>(&request);
    size_t bytes = sizeof request;
    while (bytes > 0) {
        iovec part{at, bytes};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(STDIN_FILENO, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS
                || header->cmsg_len < CMSG_LEN(sizeof(int)))
                continue;
            int passed = -1;
            std::memcpy(&passed, CMSG_DATA(header), sizeof passed);
            if (descriptor >= 0)
                ::close(descriptor);
            descriptor = passed;
        }
        at += got;
        bytes -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(const void* data, size_t bytes)
{
    const auto* at = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, at, bytes);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
        bytes -= static_cast<size_t>(put);
    }
    return true;
}

void Bound(int resource, rlim_t limit)
{
    const rlimit bound{limit, limit};
    ::setrlimit(resource, &bound);
}

// The document asked for last, open with its file.
struct Held {
    QByteArray path;
    QByteArray password;
    std::unique_ptr<QFile> file;
    std::unique_ptr<Poppler::Document> document; // after its file, so it goes first
    std::int32_t outcome = 3; // as PdfDocumentPages::Outcome: unreadable
};

// The document of `descriptor` (which it takes), or, without one, the one held when it
// is the one named.
void Open(Held& held, const QByteArray& path, const QByteArray& password, int descriptor)
{
    if (descriptor < 0 && held.path == path && held.password == password)
        return;
    held.document.reset();
    held.file.reset();
    held.path = path;
    held.password = password;
    held.outcome = 3;
    if (descriptor < 0)
        return;
    held.file = std::make_unique<QFile>();
    if (!held.file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return;
    }
    held.document = Poppler::Document::load(held.file.get(), password, password);
    if (!held.document)
        return;
    if (held.document->isLocked()) {
        held.outcome = password.isEmpty() ? 1 : 2;
        held.document.reset();
        return;
    }
    if (held.document->numPages() < 1) {
        held.document.reset();
        return;
    }
    held.document->setRenderHint(Poppler::Document::Antialiasing);
    held.document->setRenderHint(Poppler::Document::TextAntialiasing);
    held.outcome = 0;
}

std::unique_ptr<Poppler::Page> PageOf(const Held& held, int page)
{
    if (!held.document || page < 0 || page >= held.document->numPages())
        return nullptr;
    return held.document->page(page);
}

bool Draw(const Held& held, const pdfpage::Request& request)
{
    const std::unique_ptr<Poppler::Page> shown = PageOf(held, request.page);
    const bool sized = request.width > 0 && request.height > 0 && request.width <= pdfpage::LargestSide
                       && request.height <= pdfpage::LargestSide;
    QImage drawn;
    if (shown && sized) {
        const QSizeF points = shown->pageSizeF();
        if (points.width() > 0 && points.height() > 0)
            drawn = shown->renderToImage(72.0 * request.width / points.width(),
                                         72.0 * request.height / points.height());
    }
    pdfpage::Answer answer;
    answer.outcome = drawn.isNull() ? 1 : 0;
    if (drawn.isNull())
        return WriteAll(&answer, sizeof answer);
    const QSize pixels(request.width, request.height);
    if (drawn.size() != pixels)
        drawn = drawn.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawn = drawn.convertToFormat(QImage::Format_RGB888);
    if (!WriteAll(&answer, sizeof answer))
        return false;
    const auto row = static_cast<size_t>(request.width) * 3;
    for (int y = 0; y < request.height; ++y)
        if (!WriteAll(drawn.constScanLine(y), row))
            return false;
    return true;
}

// What a document could make the renderer try, tried with `path`: the tests' way to see
// what the confinement refuses.
bool AnswerProbe(const pdfpage::Request& request, const QByteArray& path, const Confinement& confinement)
{
    pdfpage::Answer answer;
    answer.pages = confinement.landlockAbi;
    answer.width = confinement.seccomp ? 1 : 0;
    int done = -1;
    switch (static_cast<pdfpage::Probe>(request.document)) {
    case pdfpage::Probe::Read:
        done = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        break;
    case pdfpage::Probe::Write:
        done = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        break;
    case pdfpage::Probe::Run: {
        char* arguments[] = {const_cast<char*>(path.constData()), nullptr};
        char* environment[] = {nullptr};
        ::execve(path.constData(), arguments, environment); // returns only when refused
        break;
    }
    case pdfpage::Probe::Connect:
        done = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        break;
    }
    answer.outcome = done >= 0 ? 0 : errno;
    if (done >= 0)
        ::close(done);
    return WriteAll(&answer, sizeof answer);
}

bool Answer(Held& held, const pdfpage::Request& request)
{
    pdfpage::Answer answer;
    switch (request.ask) {
    case pdfpage::Ask::Count: {
        answer.outcome = held.outcome;
        answer.pages = held.document ? held.document->numPages() : 0;
        // Every page's size with the count, so the window lays out every tile at once
        // and draws them later, in the order they are seen.
        std::vector<double> sizes(static_cast<size_t>(answer.pages) * 2);
        for (int page = 0; page < answer.pages; ++page) {
            if (const std::unique_ptr<Poppler::Page> shown = PageOf(held, page)) {
                const QSizeF points = shown->pageSizeF();
                sizes[static_cast<size_t>(page) * 2] = points.width();
                sizes[static_cast<size_t>(page) * 2 + 1] = points.height();
            }
        }
        return WriteAll(&answer, sizeof answer) && WriteAll(sizes.data(), sizes.size() * sizeof(double));
    }
    case pdfpage::Ask::Size:
        if (const std::unique_ptr<Poppler::Page> shown = PageOf(held, request.page)) {
            const QSizeF points = shown->pageSizeF(); // as the page stands, its own turn applied
            answer.width = points.width();
            answer.height = points.height();
        } else {
            answer.outcome = 1;
        }
        return WriteAll(&answer, sizeof answer);
    case pdfpage::Ask::Draw:
        return Draw(held, request);
    case pdfpage::Ask::Probe:
        break;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // Bounded before anything of a document is read: no core files, the address space
    // given, and nothing this process starts may gain rights.
    Bound(RLIMIT_CORE, 0);
    Bound(RLIMIT_AS, static_cast<rlim_t>(std::strtoul(argv[1], nullptr, 10)) << 20);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 0;
    const Confinement confinement = ConfineThisProcess();
    Held held;
    for (;;) {
        pdfpage::Request request;
        int descriptor = -1;
        if (!ReadRequest(request, descriptor))
            return 0;
        if (request.pathBytes < 1 || request.pathBytes > pdfpage::LargestName || request.passwordBytes < 0
            || request.passwordBytes > pdfpage::LargestName) {
            return 2;
        }
        QByteArray path(request.pathBytes, '\0');
        QByteArray password(request.passwordBytes, '\0');
        if (!ReadAll(path.data(), path.size()) || !ReadAll(password.data(), password.size()))
            return 0;
        if (request.ask == pdfpage::Ask::Probe) {
            if (descriptor >= 0)
                ::close(descriptor);
            if (!AnswerProbe(request, path, confinement))
                return 0;
            continue;
        }
        Open(held, path, password, request.document != 0 ? descriptor : -1);
        if (request.document == 0 && descriptor >= 0)
            ::close(descriptor);
        if (!Answer(held, request))
            return 0;
    }
}
