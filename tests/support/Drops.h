#pragma once

#include <QList>
#include <QUrl>

class QWidget;

// Drags the addresses onto the control as a file manager does (a drag-enter event, then
// the drop, both real Qt events with text/uri-list data) and reports whether the drop
// was taken as a copy. Handling the dropped items may happen after this returns.
bool DropUrls(QWidget* target, const QList<QUrl>& urls,
              Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);

// Whether the control takes a drag of a file now (a drag-enter event, then a leave).
bool TakesDrops(QWidget* target);

// Local file addresses for the paths, in order.
QList<QUrl> FileUrls(const QStringList& paths);
