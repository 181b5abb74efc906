#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <functional>

// Writes files so that a failed write never costs what stood at a target before, and
// an empty or partial file never takes a target's place.
//
// The writer is handed a stream to write the file into (see PendingFile for where the
// bytes go before they take the target's place). It returns whether it succeeded, and
// on failure leaves its reason, in words, in `failure`. Its stream checks every write,
// the flush and the sync to disk on its own, so a full disk fails the write in the
// system's words ("No space left on device") even where the writer noticed nothing.
// A target that only a write in place could change (in a folder the user may not
// write) is refused before anything is written, with words that say so and ask for
// another folder: a write in place that fails half-way cannot give the old file back.
//
// Several targets go together: each is written whole first, and only when all are
// complete do they take their places, one after another.
//
// Returns whether every target now holds its new file. On failure `failure` says why,
// naming the target concerned as given, and every target is as it was (a failure
// while putting several in place can only leave those before it replaced). Shows
// nothing itself, so it may run on any thread. Paths are file-system bytes.
using StreamWriter = std::function<bool(std::FILE* stream, QString& failure)>;
bool WriteFileSafely(const QByteArray& target, const StreamWriter& write, QString& failure);

using IndexedStreamWriter = std::function<bool(int index, std::FILE* stream, QString& failure)>;
bool WriteFilesSafely(const QList<QByteArray>& targets, const IndexedStreamWriter& write, QString& failure);

// Writes a file of the program's own that holds nothing of the user's (a page waiting
// to be joined) straight at `path`, through the same checked stream, so that a full
// temporary folder is told in the system's words too. No rename and no sync. On
// failure the file is removed and `failure` holds the system's words or the writer's.
bool WriteScratchFile(const QByteArray& path, const StreamWriter& write, QString& failure);

// "Could not save "<target>": <reason>", the words of every failure to save.
QString SaveFailureText(const QByteArray& target, const QString& reason);
