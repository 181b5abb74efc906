#pragma once

#include <QByteArray>
#include <QList>

// The names of one drop or choice with every folder among them opened: a folder gives
// the pictures that lie in it (names the intake accepts, files only, its subfolders
// left alone) in natural name order, "page2" before "page10"; every other name stays as
// it is, in its place. Paths stay the file system's bytes.
QList<QByteArray> WithFoldersOpened(const QList<QByteArray>& items);

// The pictures in one folder, as above.
QList<QByteArray> PicturesInFolder(const QByteArray& folder);
