#pragma once

// What the program does when the imaging library meets an error it cannot go on from
// (memory it could not get for its own structures): the library's own handler prints
// its words and ends the process with `exit`, whose clean-up runs while other threads
// are still inside the library (a TIFF of 500 pages under a limit of 1 GB of address
// space ended with SIGSEGV). Here a line of plain words goes to standard error and the
// process ends at once with status 2, as a save that saved nothing does: a document
// being written has no name yet and goes with the process, and the next start removes
// the session's folders.
//
// Made once, as the imaging library starts, and again once the translations are loaded,
// so that the line is in the user's language; the line is made beforehand, as no
// memory may be left when it is needed.
void EndCleanlyOnLibraryFatalError();
