#pragma once

// The imaging library's life in this process: started on construction, shut down on
// destruction, whatever path leaves the scope. Made first thing in the program, before
// any other thread starts, as it also makes the process-wide tuning of malloc
// (ProcessWideMalloc.h), which must be set before threads allocate.
//
// Debian's stock policy forbids the PDF coder altogether, which would make every save
// fail. The session permits PDF to be written, and only written, in this process;
// reading PDF stays refused, so a dropped PDF is never handed to Ghostscript.
class ImagingSession {
public:
    ImagingSession();
    ~ImagingSession();
    ImagingSession(const ImagingSession&) = delete;
    ImagingSession& operator=(const ImagingSession&) = delete;
};
