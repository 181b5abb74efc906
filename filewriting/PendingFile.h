#pragma once

#include "CheckedStream.h"

#include <QByteArray>

#include <memory>

#include <sys/stat.h>

// One file on its way to its target, written whole before it takes the target's place.
//
// The new content goes into a file of no name in the target's folder (in the folder of
// the file a symbolic link points to, so the link stays a link, also one whose file
// does not exist yet), created with the mode 0600, and given, only once it is whole, the
// mode 0666 less the umask, or the permissions, owner and group of the file it
// replaces, as far as the process may set them. Once complete and on the disk it gets a
// short name of the program's own (see TemporaryFiles.h), is renamed over the target,
// and the folder is synced; it stays open, and so locked, until it is in place. Where
// the file system cannot make a file of no name, it has that short name from the start.
// Nothing is ever written into the target itself: a target that cannot be replaced by
// a rename (a folder the user may not write, another user's file in a shared folder)
// is refused before anything is written, as is an existing target the user may not
// write.
//
// Every step gives 0, the system's error (an errno value) or a Refusal. Destroying the
// object before PutInPlace succeeded removes what it made and leaves the target as it
// was. Paths are file-system bytes.
class PendingFile {
public:
    // What the program refuses itself, beyond the system's errors (all positive).
    enum Refusal : int {
        FolderNotWritable = -1,
        OnlyOwnerReplaces = -2, // a shared folder where only a file's owner may replace it
    };

    explicit PendingFile(const QByteArray& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The folder the file is written into, every link followed.
    QByteArray Folder() const;
    // Makes the file to write; its stream is Stream().
    int Open();
    std::FILE* Stream() const { return stream_ ? stream_->Stream() : nullptr; }
    // Ends the writing: every byte written and on the disk, or the first error.
    int Finish();
    // The new content takes the target's place.
    int PutInPlace();

private:
    int OpenInFolder();
    void Close();

    QByteArray finalPath_; // the target with every symbolic link followed
    QByteArray temporaryPath_; // beside the target, once it has a name; empty once in place
    int descriptor_ = -1;
    std::unique_ptr<CheckedStream> stream_;
    // The file replaced, whose owner and mode the new one takes once whole; a new
    // file takes the mode the user's umask gives.
    bool replaces_ = false;
    struct stat replaced_ {};
};
