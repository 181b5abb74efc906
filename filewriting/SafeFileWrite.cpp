/*
 * Runs callers' writers against checked streams and turns the outcome into a bool and words for
 * the user. Saving takes two passes over the targets: WriteWhole opens, fills and finishes a
 * PendingFile for each, and only then does PutInPlace rename them in turn. The objects wait in a
 * vector between the passes, since their destructors remove whatever was not put in place. Scratch
 * files skip this and are written directly at their path.
 */
#include "SafeFileWrite.h"

#include "CheckedStream.h"
#include "FileWritingTexts.h"
#include "PendingFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString ReasonOf(int error, const PendingFile& file)
{
    const QString folder = QFile::decodeName(file.Folder());
    // Refusals are negative and errno values positive, so one int carries both without a clash.
    switch (error) {
    case PendingFile::FolderNotWritable:
        return FolderNotWritableText(folder);
    case PendingFile::OnlyOwnerReplaces:
        return OnlyOwnerReplacesText(folder);
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool Fail(const QByteArray& target, int error, const PendingFile& file, QString& failure)
{
    failure = SaveFailureText(target, ReasonOf(error, file));
    return false;
}

// Writes one target's new content whole, ready to be put in place.
std::unique_ptr<PendingFile> WriteWhole(const QByteArray& target, const StreamWriter& write, QString& failure)
{
    auto file = std::make_unique<PendingFile>(target);
    if (const int error = file->Open()) {
        Fail(target, error, *file, failure);
        return nullptr;
    }
    QString own;
    const bool written = write(file->Stream(), own);
    // The system's words come first: a writer that met a short write tells it vaguely.
    if (const int error = file->Finish()) {
        Fail(target, error, *file, failure);
        return nullptr;
    }
    // The system met no error here, so the writer's own words are the reason given.
    if (!written) {
        failure = SaveFailureText(target, own);
        return nullptr;
    }
    return file;
}

} // namespace

bool WriteScratchFile(const QByteArray& path, const StreamWriter& write, QString& failure)
{
    // A scratch file is the program's own, never another user's to read.
    const int file = open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    bool written = false;
    int error = 0;
    {
        // Destroyed at the end of this block, before the descriptor is closed: its fclose may
        // still flush and needs the descriptor open.
        CheckedStream stream(file);
        written = stream.Stream() && write(stream.Stream(), failure);
        error = stream.Finish();
    }
    if (close(file) != 0 && error == 0)
        error = errno;
    if (error != 0)
        failure = QString::fromLocal8Bit(std::strerror(error));
    if (error == 0 && written)
        return true;
    unlink(path.constData());
    return false;
}

QString SaveFailureText(const QByteArray& target, const QString& reason)
{
    return CouldNotSaveText(QFile::decodeName(target), reason);
}

bool WriteFileSafely(const QByteArray& target, const StreamWriter& write, QString& failure)
{
    return WriteFilesSafely(
        {target}, [&write](int, std::FILE* stream, QString& own) { return write(stream, own); }, failure);
}

bool WriteFilesSafely(const QList<QByteArray>& targets, const IndexedStreamWriter& write, QString& failure)
{
    std::vector<std::unique_ptr<PendingFile>> written;
    for (int index = 0; index < targets.size(); ++index) {
        written.push_back(WriteWhole(
            targets[index], [&](std::FILE* stream, QString& own) { return write(index, stream, own); },
            failure));
        // Returning destroys the vector, which removes the files already written for earlier
        // targets; no target has been touched yet.
        if (!written.back())
            return false;
    }
    // With three targets, a rename that fails at index 1 leaves target 0 replaced and targets 1
    // and 2 as they were.
    for (int index = 0; index < targets.size(); ++index) {
        if (const int error = written[static_cast<size_t>(index)]->PutInPlace())
            return Fail(targets[index], error, *written[static_cast<size_t>(index)], failure);
    }
    return true;
}
