#pragma once

#include "CheckedStream.h"

#include <QByteArray>

#include <memory>

// One file on its way to its target, written whole before it takes the target's place.
//
// The new content goes into a fresh file beside the target (in the folder of the file a
// symbolic link points to, so the link stays a link, also one whose file does not exist
// yet), created with the mode 0666 less the umask, or with the permissions, owner and
// group of the file it replaces, as far as the process may set them. Once complete and
// on the disk it is renamed over the target, and the folder is synced. Where no file can
// be made beside the target (a folder the user may not write), the content is written
// first, whole, to an unnamed file in the temporary folder and only then copied over the
// target in place, so the target is touched only once the new content is known good.
// The same copy in place serves a target that may be written but not replaced (another
// user's file in a shared folder). An existing target the user may not write is
// refused, as writing it in place would be.
//
// Every step gives 0 or the system's error (an errno value). Destroying the object
// before PutInPlace succeeded removes what it made and leaves the target as it was.
// Paths are file-system bytes.
class PendingFile {
public:
    explicit PendingFile(const QByteArray& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Makes the file to write; its stream is Stream().
    int Open();
    std::FILE* Stream() const { return stream ? stream->Stream() : nullptr; }
    // Ends the writing: every byte written and on the disk, or the first error.
    int Finish();
    // The new content takes the target's place.
    int PutInPlace();

private:
    int OpenBeside();
    int OpenStaging();
    int CopyInPlace();
    void Close();

    QByteArray finalPath; // the target with every symbolic link followed
    QByteArray temporaryPath; // beside the target; empty when staged or put in place
    int descriptor = -1;
    std::unique_ptr<CheckedStream> stream;
    bool staged = false;
};
