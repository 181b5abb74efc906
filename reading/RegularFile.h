#pragma once

#include <QByteArray>

// Whether something other than a regular file or a folder stands at the path, its
// links followed: a named pipe, a device, a socket. Such a thing is never read as a
// picture, since the library would wait on it for ever. A folder, or a path where
// nothing stands, is left to the library, whose text says what is wrong. Paths are
// file-system bytes. Safe on any thread.
bool IsNoRegularFile(const QByteArray& path);

// What stands at the path as a picture file, found before anything reads it: a regular
// file that can be opened for reading, a folder, something else that is no regular
// file (never opened, as above), or a path the system does not let the program open,
// with the system's reason (an errno value: a link that leads round in a circle, a
// file without read permission, nothing there). Safe on any thread.
struct FileAccess {
    enum class Kind { Readable, Folder, NotRegular, Refused };
    Kind kind = Kind::Refused;
    int error = 0;
};
FileAccess AccessOf(const QByteArray& path);
