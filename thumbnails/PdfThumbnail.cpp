#include "PdfThumbnail.h"

#include "ThumbnailFit.h"
#include "ThumbnailTexts.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// A document open for drawing, read through a file opened by the bytes of its name.
struct OpenDocument {
    QByteArray path;
    QByteArray password;
    std::unique_ptr<QFile> file;
    std::unique_ptr<Poppler::Document> document; // after its file, so it goes first
    PdfDocumentPages::Outcome outcome = PdfDocumentPages::Outcome::Unreadable;
};

OpenDocument Open(const QByteArray& path, const QByteArray& password)
{
    OpenDocument open;
    open.path = path;
    open.password = password;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return open;
    open.file = std::make_unique<QFile>();
    if (!open.file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return open;
    }
    open.document = Poppler::Document::load(open.file.get(), password, password);
    if (!open.document)
        return open;
    if (open.document->isLocked()) {
        open.outcome = password.isEmpty() ? PdfDocumentPages::Outcome::NeedsPassword
                                          : PdfDocumentPages::Outcome::WrongPassword;
        open.document.reset();
        return open;
    }
    if (open.document->numPages() < 1) {
        open.document.reset();
        return open;
    }
    open.document->setRenderHint(Poppler::Document::Antialiasing);
    open.document->setRenderHint(Poppler::Document::TextAntialiasing);
    open.outcome = PdfDocumentPages::Outcome::Opened;
    return open;
}

// The document this thread drew last.
OpenDocument& Held(const QByteArray& path, const QByteArray& password)
{
    thread_local OpenDocument held;
    if (held.path != path || held.password != password || !held.document) {
        // The document reads through its file to its end.
        held.document.reset();
        held = Open(path, password);
    }
    return held;
}

bool PastDeadline(const QVariant& deadline)
{
    return Clock::now().time_since_epoch().count() > deadline.toLongLong();
}

QImage PlainFace(QSize pixels)
{
    QImage face(pixels, QImage::Format_RGB888);
    face.fill(QColor(0xd8, 0xd8, 0xd8));
    return face;
}

} // namespace

PdfDocumentPages CountPdfPages(const QByteArray& path, const QByteArray& password)
{
    const OpenDocument& open = Held(path, password);
    return {open.outcome, open.document ? open.document->numPages() : 0};
}

DecodedThumbnail DecodePdfThumbnail(const QByteArray& path, int page, const QByteArray& password,
                                    double pixelRatio, double seconds)
{
    DecodedThumbnail thumbnail;
    OpenDocument& open = Held(path, password);
    const std::unique_ptr<Poppler::Page> shown =
        open.document && page >= 0 && page < open.document->numPages() ? open.document->page(page) : nullptr;
    if (!shown) {
        thumbnail.errorText = PdfPageUnreadableText(path, page);
        return thumbnail;
    }
    const QSizeF points = shown->pageSizeF(); // as the page stands, its own turn applied
    thumbnail.read = true;
    thumbnail.decoded = QSize(qMax(1, qRound(points.width())), qMax(1, qRound(points.height())));
    thumbnail.size = FitThumbnail(thumbnail.decoded.width(), thumbnail.decoded.height());
    const QSize pixels(qRound(thumbnail.size.width() * pixelRatio),
                       qRound(thumbnail.size.height() * pixelRatio));
    if (pixels.isEmpty())
        return thumbnail;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    QImage drawn = shown->renderToImage(72.0 * pixels.width() / points.width(),
                                        72.0 * pixels.height() / points.height(), -1, -1, -1, -1,
                                        Poppler::Page::Rotate0, nullptr, nullptr, PastDeadline,
                                        QVariant::fromValue<qlonglong>(deadline.time_since_epoch().count()));
    if (drawn.isNull() || Clock::now() > deadline)
        drawn = PlainFace(pixels);
    else if (drawn.size() != pixels)
        drawn = drawn.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    thumbnail.pixels = drawn.convertToFormat(QImage::Format_RGB888);
    thumbnail.pixels.setDevicePixelRatio(pixelRatio);
    return thumbnail;
}
