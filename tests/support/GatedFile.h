#pragma once

#include <QByteArray>
#include <QString>

// A file that cannot be read until the test opens its gate, as on a slow network
// folder: the file stays the regular file it is, but the test holds a write lease on
// it, so that the system keeps every opener waiting in open until the gate opens (or,
// at the latest, until the system's lease-break time, 45 s by default, has passed).
// Destroying it opens the gate, so no reader stays stuck.
class GatedFile {
public:
    explicit GatedFile(const QString& path);
    ~GatedFile();
    GatedFile(const GatedFile&) = delete;
    GatedFile& operator=(const GatedFile&) = delete;

    bool IsValid() const { return lease_ >= 0; }
    void Open();
    bool IsOpen() const { return open_; }

private:
    int lease_ = -1;
    bool open_ = false;
};

// Opens the gate when the scope ends, also when a failed check leaves it early, so that
// a failing test does not wait for ever.
struct OpenGateOnExit {
    GatedFile& gate;
    ~OpenGateOnExit() { gate.Open(); }
};
