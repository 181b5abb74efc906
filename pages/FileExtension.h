#pragma once

#include <QByteArray>

// The extension of a path: from its last "." to the end, dot included, when that dot
// comes after the last "\", ":" and "/"; otherwise empty. "name." gives ".", "a/.png"
// gives ".png", "release.2/readme" gives "".
QByteArray ExtractFileExt(const QByteArray& path);

// True when the path's extension is one of the picture extensions the program takes,
// whatever its case. Only the name is looked at; the file is not opened.
bool IsAcceptedName(const QByteArray& path);
