#pragma once

#include <QDir>
#include <QString>

// The folders in which a save's pages wait to be joined, one per save, in the temporary
// folder: ScratchFolders (see ScratchFolders.h) named after the process that made them,
// "folivane-pages-<process id>-XXXXXX", so that one left behind by a process ended by
// force can be told from one still in use, and removed.

// The beginning of a page folder's name, for ScratchFolder: "folivane-pages-".
QString PageFolderPrefix();

// Removes the page folders in `folder` that this program's processes left behind, and
// the imaging session's folders of the library's files (folivane-library-<process
// id>-XXXXXX, see ImagingSession.h) and the EMF renderer's (folivane-emf-..., see
// EmfRendering.h) likewise, as ScratchFolder tells them: marked, of an ended process,
// unchanged for ten minutes, holding only the files a save (page-<slot>-<picture>.rows,
// picture-<number>) or the library (magick-...) makes there, or the renderer's link
// (picture.emf). Anything else that looks like them is left alone.
void RemoveStalePageFolders(const QString& folder = QDir::tempPath());
