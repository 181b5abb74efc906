#pragma once

#include <QByteArray>
#include <QList>

// The parts of a path, its bytes as the file system has them. Bytes of a multi-byte
// character are never taken for the ASCII delimiters, so a name that is not UTF-8
// keeps every byte.

// The extension of a path: from its last "." to the end, dot included, when that dot
// comes after the last "\", ":" and "/"; otherwise empty. "name." gives ".", "a/.png"
// gives ".png", "release.2/readme" gives "".
QByteArray ExtractFileExt(const QByteArray& path);

// The name after the last "/", or the whole path when it has none.
QByteArray FileNameOf(const QByteArray& path);

// The folder before the last "/": "." for a bare name, "/" for a name in the root.
QByteArray FolderOf(const QByteArray& path);

// The picture extensions the program takes, dot included, in lower case, in the order
// they are compared.
QList<QByteArray> AcceptedExtensions();

// True when the path names a PDF document: its extension is ".pdf", whatever its case.
bool IsPdfName(const QByteArray& path);

// True when the path's extension is one of the picture extensions the program takes, or
// names a PDF document, whatever its case. Only the name is looked at; the file is not
// opened.
bool IsAcceptedName(const QByteArray& path);
