#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

// The folders in which a save's pages wait to be joined, one per save, in the temporary
// folder. Each is named after the process that made it, so that one left behind by a
// process ended by force can be told from one still in use, and removed.

// The name pattern for QTemporaryDir: "folivane-pages-<process id>-XXXXXX".
QString PageFolderTemplate();

// Removes the page folders in `folder` that this user's processes left behind and whose
// process no longer runs, and the imaging session's folders of the library's files
// (folivane-library-<process id>-XXXXXX, see ImagingSession.h) likewise. Folders of other users, of running processes, links and
// plain files that only look like them are left alone.
void RemoveStalePageFolders(const QString& folder = QDir::tempPath());
