#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

class QMimeData;
class QWidget;

namespace platform {

// What one drop delivers, in the order the source listed it: for a local file its path
// as the file system spells it, the bytes the source sent, whatever their encoding; for
// anything else (a web address, say) an empty name, which names no file.
using DroppedItems = QList<QByteArray>;

// The items that dropped or pasted data names: its addresses (text/uri-list) or else
// the files a file manager copied or cut (x-special/gnome-copied-files), in order.
DroppedItems DroppedItemsOf(const QMimeData& data);
// Whether the data names files in one of those ways.
bool CarriesFiles(const QMimeData& data);

// Makes a window take file drops: drags that carry addresses (text/uri-list) dropped
// anywhere on it or on its controls are accepted as a copy, never a move, so the
// source keeps its files. Each drop is handed to the handler once the drop itself has
// finished, one drop after another: drops made before the first is handled wait for it
// (while one is being handled the window takes no drops). Owned by the window.
class FileDropTarget : public QObject {
public:
    FileDropTarget(QWidget* window, std::function<void(const DroppedItems&)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandlePending();

    std::function<void(const DroppedItems&)> handler_;
    QList<DroppedItems> pending_;
    bool handling_ = false;
};

} // namespace platform
