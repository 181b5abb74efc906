#include "PdfThumbnail.h"

#include "PdfPageProtocol.h"
#include "ThumbnailFit.h"
#include "ThumbnailTexts.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Opening a document and measuring a page, even a damaged document's, takes far less.
constexpr std::chrono::seconds OpeningTime{20};

// The drawer's address space: its libraries take about 80 MB of it, a page of text and
// pictures drawn at a tile's size a few MB more; a page that would need far more (a font
// or picture inflating to gigabytes) is not drawn.
constexpr int DrawerMegabytes = 1024;

// The drawer beside this program, as the build and the installation both place it.
QByteArray DrawerPath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    QByteArray path(self, length);
    path.truncate(path.lastIndexOf('/') + 1);
    return path + "../libexec/folivane/folivane-pdfpage";
}

// One drawer process and the socket to it; started when first asked, killed when it
// crashes, takes too long or is no longer needed.
class Drawer {
public:
    Drawer() = default;
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;
    ~Drawer() { Stop(); }

    // Sends `request` with its names and receives the answer's header; false, the
    // drawer stopped, when it does not answer by `deadline`.
    // The document goes with the first request for it, as the descriptor opened here.
    bool Ask(pdfpage::Request request, const QByteArray& path, const QByteArray& password,
             Clock::time_point deadline, pdfpage::Answer& answer, const std::function<bool()>& stopped = {})
    {
        if (path.isEmpty() || path.size() > pdfpage::LargestName || password.size() > pdfpage::LargestName)
            return false;
        if (socket_ < 0 && !Start())
            return false;
        request.pathBytes = static_cast<std::int32_t>(path.size());
        request.passwordBytes = static_cast<std::int32_t>(password.size());
        const bool another = request.ask != pdfpage::Ask::Probe
                             && (path != sentPath_ || password != sentPassword_);
        const int document = another ? OpenDocument(path) : -1;
        if (another)
            request.document = 1;
        const bool sent = SendHeader(request, document);
        if (document >= 0)
            ::close(document);
        if (another) {
            sentPath_ = path;
            sentPassword_ = password;
        }
        if (!sent || !Send(path.constData(), path.size()) || !Send(password.constData(), password.size())
            || !Receive(&answer, sizeof answer, deadline, stopped)) {
            Stop();
            return false;
        }
        return true;
    }

    // Receives `bytes`; false, the drawer stopped, when they have not come by `deadline`
    // or `stopped` says so first (asked every tenth of a second).
    bool Receive(void* data, size_t bytes, Clock::time_point deadline,
                 const std::function<bool()>& stopped = {})
    {
        auto* at = static_cast<char*>(data);
        while (bytes > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || (stopped && stopped()))
                return Failed();
            pollfd ready{socket_, POLLIN, 0};
            const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
            if (polled == 0 || (polled < 0 && errno == EINTR))
                continue;
            if (polled < 0)
                return Failed();
            const ssize_t got = ::recv(socket_, at, bytes, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return Failed();
            at += got;
            bytes -= static_cast<size_t>(got);
        }
        return true;
    }

    // Kills the drawer; the next request starts another.
    void Stop()
    {
        sentPath_.clear();
        sentPassword_.clear();
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
        }
        pid_ = -1;
    }

private:
    bool Start()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        const QByteArray program = DrawerPath();
        const QByteArray megabytes = QByteArray::number(DrawerMegabytes);
        char* arguments[] = {const_cast<char*>("folivane-pdfpage"), const_cast<char*>(megabytes.constData()),
                             nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        // The renderer's complaints about a document are not ours to print.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = ::posix_spawn(&pid_, program.constData(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (spawned != 0) {
            pid_ = -1;
            ::close(ends[0]);
            return false;
        }
        socket_ = ends[0];
        return true;
    }

    // The document for reading, or -1 (the drawer then finds it unreadable): a regular
    // file only, so a pipe or a device named .pdf is never waited on. A file whose
    // opening waits (a lease, as on a slow network folder) is waited for.
    static int OpenDocument(const QByteArray& path)
    {
        int document = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (document < 0 && errno == EWOULDBLOCK)
            document = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (document < 0)
            return -1;
        struct stat status {};
        if (::fstat(document, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(document);
            return -1;
        }
        ::fcntl(document, F_SETFL, ::fcntl(document, F_GETFL) & ~O_NONBLOCK);
        return document;
    }

    // The header, with the document's descriptor where there is one.
    bool SendHeader(const pdfpage::Request& request, int document)
    {
        if (document < 0)
            return Send(&request, sizeof request);
        iovec part{const_cast<pdfpage::Request*>(&request), sizeof request};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &document, sizeof document);
        ssize_t put;
        do {
            put = ::sendmsg(socket_, &message, MSG_NOSIGNAL);
        } while (put < 0 && errno == EINTR);
        // The rest of a header the socket took in part goes without the descriptor.
        return put > 0
               && Send(reinterpret_cast<const char*>(&request) + put,
                       sizeof request - static_cast<size_t>(put));
    }

    bool Send(const void* data, size_t bytes)
    {
        const auto* at = static_cast<const char*>(data);
        while (bytes > 0) {
            const ssize_t put = ::send(socket_, at, bytes, MSG_NOSIGNAL);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            at += put;
            bytes -= static_cast<size_t>(put);
        }
        return true;
    }

    bool Failed()
    {
        Stop();
        return false;
    }

    pid_t pid_ = -1;
    int socket_ = -1;
    // The document the drawer holds, as last sent.
    QByteArray sentPath_;
    QByteArray sentPassword_;
};

// Each thread asks its own drawer, which keeps the document it drew last open.
Drawer& ThisThreadsDrawer()
{
    thread_local Drawer drawer;
    return drawer;
}

QImage PlainFace(QSize pixels)
{
    QImage face(pixels, QImage::Format_RGB888);
    face.fill(QColor(0xd8, 0xd8, 0xd8));
    return face;
}

// The thumbnail's sizes for a page of `points`, its pixels left to the caller.
DecodedThumbnail SizedFor(QSizeF points, double pixelRatio, QSize& pixels)
{
    DecodedThumbnail thumbnail;
    thumbnail.read = true;
    points = QSizeF(qBound(0.0, points.width(), 1e7), qBound(0.0, points.height(), 1e7));
    thumbnail.decoded = QSize(qMax(1, qRound(points.width())), qMax(1, qRound(points.height())));
    thumbnail.size = FitThumbnail(thumbnail.decoded.width(), thumbnail.decoded.height());
    pixels = QSize(qRound(thumbnail.size.width() * pixelRatio), qRound(thumbnail.size.height() * pixelRatio));
    return thumbnail;
}

// The page as the drawer draws it, or a null picture when it cannot by the deadline.
QImage Drawn(const QByteArray& path, int page, const QByteArray& password, QSize pixels, double seconds,
             const std::function<bool()>& stopped)
{
    if (seconds <= 0 || pixels.width() > pdfpage::LargestSide || pixels.height() > pdfpage::LargestSide)
        return {};
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    pdfpage::Request request;
    request.ask = pdfpage::Ask::Draw;
    request.page = page;
    request.width = pixels.width();
    request.height = pixels.height();
    Drawer& drawer = ThisThreadsDrawer();
    pdfpage::Answer answer;
    if (!drawer.Ask(request, path, password, deadline, answer, stopped) || answer.outcome != 0)
        return {};
    QImage drawn(pixels, QImage::Format_RGB888);
    for (int y = 0; y < pixels.height(); ++y)
        if (!drawer.Receive(drawn.scanLine(y), static_cast<size_t>(pixels.width()) * 3, deadline, stopped))
            return {};
    return drawn;
}

} // namespace

PdfDocumentPages CountPdfPages(const QByteArray& path, const QByteArray& password,
                               const std::function<bool()>& stopped)
{
    pdfpage::Request request;
    request.ask = pdfpage::Ask::Count;
    pdfpage::Answer answer;
    Drawer& drawer = ThisThreadsDrawer();
    const auto deadline = Clock::now() + OpeningTime;
    if (!drawer.Ask(request, path, password, deadline, answer, stopped) || answer.outcome < 0
        || answer.outcome > static_cast<int>(PdfDocumentPages::Outcome::Unreadable))
        return {};
    const auto outcome = static_cast<PdfDocumentPages::Outcome>(answer.outcome);
    if (outcome != PdfDocumentPages::Outcome::Opened || answer.pages <= 0)
        return {outcome, 0, {}};
    // Too many to take: the drawer, which is about to send their sizes, is not waited for.
    if (answer.pages > LargestPdfPageCount) {
        drawer.Stop();
        return {PdfDocumentPages::Outcome::TooManyPages, answer.pages, {}};
    }
    std::vector<double> sizes(static_cast<size_t>(answer.pages) * 2);
    if (!drawer.Receive(sizes.data(), sizes.size() * sizeof(double), deadline, stopped))
        return {};
    PdfDocumentPages counted{outcome, answer.pages, {}};
    counted.sizes.reserve(answer.pages);
    for (int page = 0; page < answer.pages; ++page) {
        const double width = sizes[static_cast<size_t>(page) * 2];
        const double height = sizes[static_cast<size_t>(page) * 2 + 1];
        counted.sizes.append(width > 0 && height > 0 ? QSizeF(width, height) : QSizeF());
    }
    return counted;
}

DecodedThumbnail PdfThumbnailToCome(QSizeF points)
{
    QSize pixels;
    return SizedFor(points.isEmpty() ? QSizeF(595, 842) : points, 1.0, pixels);
}

DecodedThumbnail DecodePdfThumbnail(const QByteArray& path, int page, const QByteArray& password,
                                    double pixelRatio, double seconds, const std::function<bool()>& stopped)
{
    pdfpage::Request request;
    request.ask = pdfpage::Ask::Size;
    request.page = page;
    pdfpage::Answer answer;
    QSizeF points(595, 842); // a page that stops the drawer before it is measured shows as A4
    if (ThisThreadsDrawer().Ask(request, path, password, Clock::now() + OpeningTime, answer, stopped)) {
        if (answer.outcome != 0 || !(answer.width > 0) || !(answer.height > 0)) {
            DecodedThumbnail unread;
            unread.errorText = PdfPageUnreadableText(path, page);
            return unread;
        }
        points = QSizeF(answer.width, answer.height);
    }
    QSize pixels;
    DecodedThumbnail thumbnail = SizedFor(points, pixelRatio, pixels);
    if (pixels.isEmpty())
        return thumbnail;
    QImage drawn = Drawn(path, page, password, pixels, seconds, stopped);
    thumbnail.pixels = drawn.isNull() ? PlainFace(pixels) : drawn;
    thumbnail.pixels.setDevicePixelRatio(pixelRatio);
    return thumbnail;
}
