#pragma once

// The imaging library's life in this process: started on construction, shut down on
// destruction, whatever path leaves the scope.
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
