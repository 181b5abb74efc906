#include "EmfRendering.h"

#include "ScratchFolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <semaphore>

namespace {

// The header record of an EMF: record type 1, its bounds, its frame in 0.01 mm from
// byte 24, and the signature " EMF" at byte 40; all little-endian.
constexpr std::size_t HeaderSize = 44;
using Header = std::array<unsigned char, HeaderSize>;

// Inkscape takes about 85 MB however small the drawing; a drop of many EMFs renders at
// most this many at once, so they stay within the memory of a few photos.
std::counting_semaphore<> renderers(4);

std::uint32_t Little32(const Header& header, std::size_t at)
{
    return std::uint32_t(header[at]) | std::uint32_t(header[at + 1]) << 8
           | std::uint32_t(header[at + 2]) << 16 | std::uint32_t(header[at + 3]) << 24;
}

std::optional<Header> ReadHeader(const QByteArray& path)
{
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    Header header;
    const ssize_t got = ::read(file, header.data(), header.size());
    ::close(file);
    if (got != static_cast<ssize_t>(header.size()))
        return std::nullopt;
    return header;
}

bool IsEmfHeader(const Header& header)
{
    return Little32(header, 0) == 1 && Little32(header, 40) == 0x464D4520;
}

// The frame's size in Inkscape's user units, pixels at 96 dots per inch; Inkscape puts
// the frame's corner at the origin.
QSizeF FrameSize(const Header& header)
{
    const auto side = [&](std::size_t from, std::size_t to) {
        const double hundredthsOfMm = double(std::int32_t(Little32(header, to)))
                                      - double(std::int32_t(Little32(header, from)));
        return hundredthsOfMm / 100.0 / 25.4 * 96.0;
    };
    return QSizeF(side(24, 32), side(28, 36));
}

// Inkscape's standard output, when it ends well within the deadline.
std::optional<QByteArray> RunInkscape(const QStringList& arguments, const QDeadlineTimer& deadline)
{
    QProcess inkscape;
    inkscape.setStandardInputFile(QProcess::nullDevice());
    inkscape.setStandardErrorFile(QProcess::nullDevice());
    inkscape.start(QStringLiteral("inkscape"), arguments);
    if (!inkscape.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
        inkscape.kill();
        inkscape.waitForFinished();
        return std::nullopt;
    }
    if (inkscape.exitStatus() != QProcess::NormalExit || inkscape.exitCode() != 0)
        return std::nullopt;
    return inkscape.readAllStandardOutput();
}

// Where the drawing's ink lies, in the frame's coordinates; nothing for an empty drawing.
std::optional<QRectF> DrawingBox(const QString& emf, const QDeadlineTimer& deadline)
{
    const std::optional<QByteArray> answer = RunInkscape(
        {QStringLiteral("--query-x"), QStringLiteral("--query-y"), QStringLiteral("--query-width"),
         QStringLiteral("--query-height"), emf},
        deadline);
    if (!answer)
        return std::nullopt;
    const QList<QByteArray> lines = answer->trimmed().split('\n');
    if (lines.size() != 4)
        return std::nullopt;
    const QRectF box(lines[0].toDouble(), lines[1].toDouble(), lines[2].toDouble(), lines[3].toDouble());
    if (box.isEmpty())
        return std::nullopt;
    return box;
}

// Inkscape knows an EMF by its name and takes a name that begins with "-" for an
// option; a link of its own name in `folder`, whose bytes Qt passes on unchanged, serves
// any name the file system holds.
std::optional<QString> LinkNamedEmf(const ScratchFolder& folder, const QByteArray& path)
{
    const QString link = folder.FilePath(EmfLinkName());
    const QByteArray target = path.startsWith('/') ? path
                                                   : QFile::encodeName(QDir::currentPath()) + '/' + path;
    if (!folder.IsValid() || ::symlink(target.constData(), QFile::encodeName(link).constData()) != 0)
        return std::nullopt;
    return link;
}

// The export of the frame as an opaque PNG on standard output, or of the drawing's own
// extent when that lies wholly outside the frame.
QStringList ExportArguments(const Header& header, const QString& emf, const QDeadlineTimer& deadline)
{
    QStringList arguments{QStringLiteral("--export-type=png"),
                          QStringLiteral("--export-filename=-"),
                          QStringLiteral("--export-dpi=96"),
                          QStringLiteral("--export-background=white"),
                          QStringLiteral("--export-background-opacity=1"),
                          QStringLiteral("--export-png-color-mode=RGB_8")};
    const std::optional<QRectF> drawing = DrawingBox(emf, deadline);
    if (drawing && !drawing->intersects(QRectF(QPointF(0, 0), FrameSize(header))))
        arguments.append(QStringLiteral("--export-area-drawing"));
    arguments.append(emf);
    return arguments;
}

} // namespace

QString EmfFolderPrefix()
{
    return QStringLiteral("folivane-emf-");
}

QString EmfLinkName()
{
    return QStringLiteral("picture.emf");
}

bool IsEmf(const QByteArray& path)
{
    const std::optional<Header> header = ReadHeader(path);
    return header && IsEmfHeader(*header);
}

std::optional<QByteArray> RenderEmf(const QByteArray& path, std::chrono::milliseconds timeLimit)
{
    const std::optional<Header> header = ReadHeader(path);
    if (!header || !IsEmfHeader(*header))
        return std::nullopt;
    // One of the program's marked folders, so that a renderer killed on the way leaves
    // nothing behind for good: a later start removes it.
    const ScratchFolder folder(QDir::tempPath(), EmfFolderPrefix());
    const std::optional<QString> emf = LinkNamedEmf(folder, path);
    if (!emf)
        return std::nullopt;
    renderers.acquire();
    const auto release = qScopeGuard([] { renderers.release(); });
    const QDeadlineTimer deadline(timeLimit);
    std::optional<QByteArray> png = RunInkscape(ExportArguments(*header, *emf, deadline), deadline);
    if (!png || png->isEmpty())
        return std::nullopt;
    return png;
}
