#pragma once

#include <QByteArray>

class QFile;

// Opens the file at `path` for reading into `file`, the path handed to the system as
// the bytes it is: a name that is not valid UTF-8 (latin\xe9.jpg, as a file manager
// sends it) opens like any other, where a QString could not spell it. Safe on any
// thread.
bool OpenForReading(QFile& file, const QByteArray& path);
