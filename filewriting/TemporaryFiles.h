#pragma once

#include <QByteArray>

// The program's own files beside a target while they are on their way to it.
//
// Their names are short and of one length whatever the target's name (which may take
// every byte a folder allows a name), and say which process made them:
// ".folivane-<process id, 7 digits>-<6 letters or digits>". Each bears the program's
// mark too (an extended attribute naming its process, where the file system keeps
// them), so that one a killed writer left behind can be told from a user's file of
// that name, and removed later.
//
// Every call gives 0 or the system's error (an errno value). Paths are file-system bytes.

// Creates a fresh file of such a name in `folder`, of mode 0600 until it is whole,
// marked, and locked for as long as the descriptor stays open, so that no one takes it
// for a leftover while it is written. Sets `descriptor` and `path`.
int CreateTemporaryFile(const QByteArray& folder, int& descriptor, QByteArray& path);

// Gives the unnamed file open as `descriptor` (made with O_TMPFILE) such a name in
// `folder`, once it is whole, marked and locked first. Sets `path`.
int NameTemporaryFile(int descriptor, const QByteArray& folder, QByteArray& path);

// Removes what writers of this program left in `folder` when they were killed: only
// files of that exact name, regular, of this user, with no other name, bearing the
// mark of the process the name names (on a file system that keeps no marks, the name
// alone), not locked by a writer at work, and whose process has ended, however old.
// Never one of this process. Failures are ignored: what cannot be removed stays.
void RemoveLeftoverTemporaryFiles(const QByteArray& folder);
