#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// The names of one drop or choice with every folder among them opened: a folder gives
// the pictures that lie in it (names the intake accepts, files only, its subfolders
// left alone) in natural name order, "page2" before "page10"; every other name stays as
// it is, in its place. Paths stay the file system's bytes. A folder that gives nothing
// (none of its files is a picture, or it cannot be listed) is told in `told`, one text
// each, since a drop that adds nothing and says nothing looks like a drop that failed.
struct OpenedItems {
    QList<QByteArray> names;
    QStringList told;
    // Where each told folder stood: before the name at that index of `names`.
    QList<qsizetype> toldBefore;
};
OpenedItems WithFoldersOpened(const QList<QByteArray>& items);

// The pictures in one folder, as above; nothing when it cannot be listed, with errno
// saying why.
std::optional<QList<QByteArray>> PicturesInFolder(const QByteArray& folder);
