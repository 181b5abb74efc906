#include "FileDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace platform {

namespace {

// A copy leaves the dropped files with their owner; a link does too. A move would let
// the file manager delete them once we accept.
bool AcceptAsCopy(QDropEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return false;
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}

// The path as the address spells it, its escapes undone into bytes rather than read as
// UTF-8: a name in another encoding (caf%E9.png) then still names its file. A file on
// another host is named //host/path, as Qt names it.
QByteArray LocalPath(const QUrl& url)
{
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (url.host().isEmpty())
        return path;
    return "//" + url.host(QUrl::FullyEncoded).toLatin1() + path;
}

} // namespace

DroppedItems DroppedItemsOf(const QMimeData& data)
{
    DroppedItems items;
    const auto take = [&items](const QUrl& url) {
        items.append(url.isLocalFile() ? LocalPath(url) : QByteArray());
    };
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            take(url);
        return items;
    }
    // "copy" or "cut", then one address a line; the files are never moved here.
    const QList<QByteArray> lines = data.data(QStringLiteral("x-special/gnome-copied-files")).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            take(QUrl::fromEncoded(lines[i].trimmed()));
    }
    return items;
}

bool CarriesFiles(const QMimeData& data)
{
    return data.hasUrls() || data.hasFormat(QStringLiteral("x-special/gnome-copied-files"));
}

FileDropTarget::FileDropTarget(QWidget* window, std::function<void(const DroppedItems&)> handler)
    : QObject(window), handler_(std::move(handler))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!AcceptAsCopy(static_cast<QDropEvent*>(event)))
            event->ignore();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!AcceptAsCopy(drop)) {
            drop->ignore();
            return true;
        }
        pending_.append(DroppedItemsOf(*drop->mimeData()));
        // The source waits until the drop returns; error boxes come after it.
        QMetaObject::invokeMethod(this, &FileDropTarget::HandlePending, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

void FileDropTarget::HandlePending()
{
    if (handling_)
        return; // the running pass takes it up when the current drop is done
    // Cleared on every way out, an exception included, so later drops still arrive.
    struct Handling {
        bool& flag;
        explicit Handling(bool& f) : flag(f) { flag = true; }
        ~Handling() { flag = false; }
    } handling(handling_);
    while (!pending_.isEmpty())
        handler_(pending_.takeFirst());
}

} // namespace platform
