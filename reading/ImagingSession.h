#pragma once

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
class ImagingSession {
public:
    ImagingSession();
    ~ImagingSession();
    ImagingSession(const ImagingSession&) = delete;
    ImagingSession& operator=(const ImagingSession&) = delete;
};
