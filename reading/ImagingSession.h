#pragma once

#include <QString>

#include <memory>

class ScratchFolder;

// The imaging library's life in this process: started on construction, shut down on
// destruction, whatever path leaves the scope. Made first thing in the program, before
// any other thread starts, as it also makes the process-wide tuning of malloc
// (ProcessWideMalloc.h), which must be set before threads allocate.
//
// The session narrows what the library may read and write in this process, whatever
// the system's policy allows: it reads only with the readers of the pictures the
// program takes (see PictureReaders.h), so that no reader the program never asks for
// (SVG, MVG, text, PostScript, ...) can be reached by any way at all; it writes those
// formats, the format each accepted extension names, and PDF. Debian's stock policy
// forbids the PDF coder altogether, which would make every save fail; reading PDF
// stays refused, so a dropped PDF is never handed to Ghostscript.
//
// The library's own temporary files (its pixel cache spilled to disk) go into a folder
// of the session's own in the temporary folder (folivane-library-<process id>-XXXXXX, a
// ScratchFolder, marked as the program's): removed with the session, and, after a
// process killed on the way, by a later start's removal of stale page folders (see
// PageFolders.h).
class ImagingSession {
public:
    ImagingSession();
    ~ImagingSession();
    ImagingSession(const ImagingSession&) = delete;
    ImagingSession& operator=(const ImagingSession&) = delete;

    // Where the library puts its temporary files; empty when the folder could not be
    // made (the library then uses the temporary folder itself).
    static QString LibraryFilesFolder();

private:
    std::unique_ptr<ScratchFolder> libraryFiles_;
};
