#pragma once

// What the PDF page drawer (folivane-pdfpage) may still do once it is confined: read its
// libraries, the fonts fontconfig lists with its configuration and caches, and the
// renderer's own data, and nothing else of the file system (the documents come as
// descriptors the program opened); write, create or run no file; start no process and
// open no socket. Each part is taken where the kernel offers it (Landlock since Linux
// 5.13, seccomp filters) and quietly left out where it does not.
struct Confinement {
    int landlockAbi = 0; // 0: the file system is not confined
    bool seccomp = false; // processes and sockets refused
};

// Confines this process for good. Call before anything of a document is read.
Confinement ConfineThisProcess();
