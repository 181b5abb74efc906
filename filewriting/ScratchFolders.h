#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

// Folders of the program's own in the temporary folder, for files that hold nothing of
// the user's (a save's pages waiting to be joined, the imaging library's pixel cache),
// named "<prefix><process id>-XXXXXX".
//
// The temporary folder is shared: anyone may make a folder of that name, and a process
// id says little once its process has ended (it is given again, and another PID
// namespace sharing the folder has ids of its own). So each folder carries a mark, a
// file written into it first, which names the process, and which that process holds
// locked for as long as the folder is in use. A later start removes a folder only when
// all of these hold: the name is of the pattern, the folder is a folder of this user
// (not a link), the mark is there and names the process the name names, that process
// has ended, no one holds the mark's lock, nothing in it has changed for ten minutes,
// and everything in it is a file of the kinds the program makes there. Anything else
// keeps the folder and all in it as it is.
class ScratchFolder {
public:
    // Makes "<prefix><process id>-XXXXXX" in `parent`, mode 0700, and marks it. A
    // folder whose mark could not be written (a full disk) is still used; it is only
    // not removed after a kill.
    ScratchFolder(const QString& parent, const QString& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsValid() const { return folder_.isValid(); }
    QString ErrorString() const { return folder_.errorString(); }
    QString Path() const { return folder_.path(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }
    // Whether the mark is there, locked by this process.
    bool Marked() const { return mark_ >= 0; }
    // Leaves the folder where it is when the object goes, for a later start to remove
    // (something may still write into it). Its lock goes with this process.
    void KeepAfterwards();

    // The name of the mark inside every such folder.
    static QString MarkName();

private:
    QTemporaryDir folder_;
    int mark_ = -1;
};

// One kind of such folder: its name's prefix, and the names of the files the program
// makes inside it, as a whole-name pattern; with `links`, those are symbolic links (the
// links go, never what they point to).
struct ScratchFolderKind {
    QString prefix;
    QRegularExpression files;
    bool links = false;
};

// Removes from `parent` every folder of these kinds that this program made and left
// behind, as ScratchFolder says. Never one of this process. Failures are ignored: what
// cannot be removed stays.
void RemoveAbandonedScratchFolders(const QString& parent, const QList<ScratchFolderKind>& kinds);
