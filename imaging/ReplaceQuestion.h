#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The question before a save replaces files of the user's that the file dialog did not
// ask about: "<name> already exists. Do you want to replace it?", or for several
// "<n> of the files to be written already exist, such as <first name>. Do you want to
// replace them?". Paths are file-system bytes; the box shows their file names.
QString ReplaceQuestionText(const QList<QByteArray>& existing);

// Asks it in a modal box owned by the error boxes' owner, "Yes" or "No". Returns
// whether the user chose "Yes". User-interface thread.
bool AskToReplace(const QList<QByteArray>& existing);
