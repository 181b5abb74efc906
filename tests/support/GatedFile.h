#pragma once

#include <QByteArray>
#include <QString>

// A file that cannot be read until the test opens its gate, as on a slow network
// folder: a named pipe takes the place of the file at the path, and a reader blocks in
// opening it. Opening the gate hands the file's bytes to a reader waiting there and
// puts a plain file holding them back in the pipe's place for every later reader.
// Destroying it opens the gate, so no reader stays stuck. The file must fit a pipe's
// buffer (64 KiB).
class GatedFile {
public:
    explicit GatedFile(const QString& path);
    ~GatedFile();
    GatedFile(const GatedFile&) = delete;
    GatedFile& operator=(const GatedFile&) = delete;

    bool IsValid() const { return valid_; }
    void Open();
    bool IsOpen() const { return open_; }

private:
    const QByteArray path_;
    const QByteArray bytes_;
    bool valid_ = false;
    bool open_ = false;
};

// Opens the gate when the scope ends, also when a failed check leaves it early, so that
// a failing test does not wait for ever.
struct OpenGateOnExit {
    GatedFile& gate;
    ~OpenGateOnExit() { gate.Open(); }
};
