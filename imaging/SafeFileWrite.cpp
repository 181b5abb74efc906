/*
 * Writes new content for one or more targets in two passes: each is first written whole into a
 * PendingFile, and only when every one has succeeded are they put in place, in order. A failure in
 * the first pass thus ends the save before PutInPlace is called for any target.
 */
#include "SafeFileWrite.h"

#include "PendingFile.h"

#include <QFile>

#include <cstring>
#include <memory>
#include <vector>

namespace {

bool Fail(const QByteArray& target, int error, QString& failure)
{
    failure = SaveFailureText(target, QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

// Writes one target's new content whole, ready to be put in place.
std::unique_ptr<PendingFile> WriteWhole(const QByteArray& target, const StreamWriter& write, QString& failure)
{
    auto file = std::make_unique<PendingFile>(target);
    if (const int error = file->Open()) {
        Fail(target, error, failure);
        return nullptr;
    }
    QString own;
    // Not acted on at once: Finish must run after a failed write too, so that its error can be
    // told instead of `own`.
    const bool written = write(file->Stream(), own);
    // The system's words come first: a writer that met a short write tells it vaguely.
    if (const int error = file->Finish()) {
        Fail(target, error, failure);
        return nullptr;
    }
    if (!written) {
        failure = SaveFailureText(target, own);
        return nullptr;
    }
    return file;
}

} // namespace

QString SaveFailureText(const QByteArray& target, const QString& reason)
{
    // Both values are filled in by one call, so a "%2" in a file name stays as it is.
    return QStringLiteral("Could not save \"%1\": %2").arg(QFile::decodeName(target), reason);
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
            targets[index], [&](std::FILE* stream, QString& own) { return write(index, stream, own); }, failure));
        if (!written.back())
            return false;
    }
    for (int index = 0; index < targets.size(); ++index) {
        // Targets before this one have been replaced by now: if the third of three fails, the
        // first two keep their new content.
        if (const int error = written[static_cast<size_t>(index)]->PutInPlace())
            return Fail(targets[index], error, failure);
    }
    return true;
}
