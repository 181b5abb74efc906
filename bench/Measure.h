#pragma once

#include <QStringList>

// Runs the command as a child process and prints one line for it:
// "<label>\t<wall s>\t<cpu s>\t<peak resident MB>\t<exit status>".
int MeasureChild(const QString& label, const QStringList& command);
