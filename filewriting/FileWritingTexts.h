#pragma once

#include <QString>

// What writing files tells the user, in the user's language.

// "Could not save "<target>": <reason>".
QString CouldNotSaveText(const QString& target, const QString& reason);

// Why a file in `folder` cannot be written: the folder refuses new files; or the file is
// another user's and the folder lets only a file's owner replace it.
QString FolderNotWritableText(const QString& folder);
QString OnlyOwnerReplacesText(const QString& folder);
