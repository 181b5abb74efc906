#pragma once

#include <QByteArray>

#include <functional>

// Writes a file so that a failed write never costs what stood at the target before.
//
// `write` is handed the path of a fresh temporary file in the target's folder whose name
// ends in the target's extension, so a writer that takes the format from the name sees
// the same one. It fills that file, reports any failure of its own, and returns whether
// it succeeded. Only then does the new file take the target's place, in one rename; a
// target that is a symbolic link stays a link, and the file it points to is replaced.
// An existing target keeps its permissions; a new file gets those the user's umask gives.
//
// On any failure the temporary file is removed and the target is left as it was. The
// failures met here (an existing target the user may not write, flushing the file to
// disk, the rename) are reported with ShowError. Paths are file-system bytes.
// Returns whether the target now holds the new file.
bool WriteThenRename(const QByteArray& target,
                     const std::function<bool(const QByteArray& temporaryPath)>& write);
