#pragma once

#include <QByteArray>

// The name under which the imaging library reads only the first picture of the file at
// `path` (its bytes as the file system has them) when a reader is named before it
// ("PNG:path[0]"): the library's "[0]" selection. With a reader named, the library
// takes a trailing "[...]" for a selection whatever files stand there, but cannot see
// one that follows a "]"; for such a path the path itself, whose every picture is then
// read. Any other character of the path reaches the library unchanged.
QByteArray FirstPictureName(const QByteArray& path);
