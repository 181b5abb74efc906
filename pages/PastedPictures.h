#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QImage;

// Pictures pasted from the clipboard, written as PNG files to a folder of the program's
// own under the user's cache folder, so that they can become pages like any file. The
// folder is made at the first paste and removed, with every picture in it, when this
// goes: the pages stay usable while the program runs.
class PastedPictures {
public:
    // The new file's path, named by the time of the paste; empty when it could not be
    // written, with the reason in `error`.
    QByteArray Write(const QImage& picture, QString* error);

    // The folder, empty before the first paste.
    QString Folder() const { return folder_ ? folder_->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};
