#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// A file as it stands: another file put in its place (its device and inode) or the same
// one written again (its size, its modification time and its change time, which no one
// can set back) is another.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of what stands at the path (links followed), or of the open file behind
// the descriptor; nothing when it cannot be read.
std::optional<FileIdentity> IdentityOfFile(const QByteArray& path);
std::optional<FileIdentity> IdentityOfOpenFile(int descriptor);

// JPEG files whose coded data the library has read whole without a warning or an error
// (the tile's reduced-size decoding reads every coefficient, whatever the scale), so
// that a save need not decode them again while they stay as they were. Kept for the
// process, at most some tens of thousands; beyond, it starts afresh. Safe on several
// threads at once.
void RememberCleanJpegRead(const FileIdentity& file);
bool ReadCleanlyBefore(const FileIdentity& file);

// Forgets every file remembered (for tests).
void ForgetCleanJpegReads();
