#pragma once

#include <QByteArray>

// Whether something other than a regular file or a folder stands at the path, its
// links followed: a named pipe, a device, a socket. Such a thing is never read as a
// picture, since the library would wait on it for ever. A folder, or a path where
// nothing stands, is left to the library, whose text says what is wrong. Paths are
// file-system bytes. Safe on any thread.
bool IsNoRegularFile(const QByteArray& path);
