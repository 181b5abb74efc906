#pragma once

#include <QString>

namespace platform {

// The text of the exception box: the message, with a full stop appended when the
// message is not empty and its last character sorts after '.'.
QString ExceptionBoxText(const QString& message);

// The application title taken from the program's file name: no folder, nothing from
// the first '.' on, every character after the first in lower case.
QString ApplicationTitle(const QString& programPath);

// The standard box for an exception nothing else caught: modal over the application,
// stop icon, one OK button, caption the application title.
void ShowExceptionBox(const QString& message);

} // namespace platform
