#pragma once

#include <QByteArray>

#include <optional>

// The name under which the imaging library reads only the first picture of the file at
// `path` (its bytes as the file system has them) when a reader is named before it
// ("PNG:path[0]"): the library's "[0]" selection. With a reader named, the library
// takes a trailing "[...]" for a selection whatever files stand there, but cannot see
// one that follows a "]"; for such a path the path itself, whose every picture is then
// read. Any other character of the path reaches the library unchanged.
QByteArray FirstPictureName(const QByteArray& path);

// The same for the picture at `index` (from 0) alone: "name[index]" or an equivalent
// selection. Nothing where none can be formed that names only that picture of this
// file.
std::optional<QByteArray> SelectedPictureName(const QByteArray& path, int index);

// The same for the `count` pictures from `first` on: "name[first-last]".
std::optional<QByteArray> SelectedPicturesName(const QByteArray& path, int first, int count);
