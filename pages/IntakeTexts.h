#pragma once

#include <QString>
#include <QStringList>

// What the intake tells the user, in its words.

// A dropped name whose extension is not accepted.
QString InvalidFileTypeText();

// "Adding picture <added + 1> of <count>" (at most count).
QString AddingText(int added, int count);

// One box for dropped pictures in a row whose thumbnails could not be made for the same
// reason: the first one's text, then "The same for: <name>, <name>".
QString SameReasonInDropText(const QString& first, const QStringList& otherNames);

// A dropped or chosen folder in which no file is a picture the intake accepts.
QString NoPicturesInFolderText(const QString& folder);

// A dropped or chosen folder whose files cannot be listed, with the system's reason.
QString FolderNotListedText(const QString& folder, const QString& reason);
