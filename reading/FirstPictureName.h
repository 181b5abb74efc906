#pragma once

#include <QByteArray>

#include <optional>

// The name under which the imaging library reads only the first picture of the file at
// `path` (a full path, its bytes as the file system has them), and no other file: the
// library's "name[0]" form. The library takes a trailing "[...]" for a selection of
// pictures, unless a file of that whole name exists, and cannot see one that follows a
// "]"; where "[0]" would thus name another file or not be seen, an equivalent selection
// is used, and where none is free the path itself, whose every picture is then read.
// Any other character of the path reaches the library unchanged.
QByteArray FirstPictureName(const QByteArray& path);

// The same for the picture at `index` (from 0) alone: "name[index]" or an equivalent
// selection. Nothing where none can be formed that names only that picture of this
// file.
std::optional<QByteArray> SelectedPictureName(const QByteArray& path, int index);
