#pragma once

#include <QString>

// Small file systems a test can fill, to meet a full disk for real.
//
// EnterPrivateMounts, called first thing in main, gives the test process a mount
// namespace of its own (as root, or through a user namespace where the system allows
// one), so that what it mounts is seen by it alone and goes when it ends. Returns
// whether that worked; without it SmallFilesystem mounts nothing.
bool EnterPrivateMounts();

// A tmpfs of `bytes` mounted over the folder `path` for its lifetime.
class SmallFilesystem {
public:
    SmallFilesystem(const QString& path, qint64 bytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool IsMounted() const { return mounted_; }
    // The bytes still free for files.
    qint64 FreeBytes() const;

private:
    const QString path_;
    bool mounted_ = false;
};
