#pragma once

#include <QByteArray>
#include <QString>

// Files read and written whole, for the tests that make or examine them byte by byte.

// The file's whole content; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);
// The same for the file named by the exact bytes of its name, which need not be UTF-8.
QByteArray ReadBytes(const QByteArray& path);
inline QByteArray ReadBytes(const char* path)
{
    return ReadBytes(QByteArray(path));
}

// Makes `bytes` the file's whole content, in place of what it held; returns whether all
// of them were written.
bool WriteBytes(const QString& path, const QByteArray& bytes);
// The same for the file named by the exact bytes of its name, which need not be UTF-8.
bool WriteBytes(const QByteArray& path, const QByteArray& bytes);
inline bool WriteBytes(const char* path, const QByteArray& bytes)
{
    return WriteBytes(QByteArray(path), bytes);
}

// The bytes the system names the file by, as the program's pages hold them.
QByteArray Encoded(const QString& path);

// Sets the modification time of the folder and of everything directly in it
// `seconds` back from now, as if nothing there had changed since; returns whether all
// of them took it.
bool SetTimesBack(const QString& folder, int seconds);
