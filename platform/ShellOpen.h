#pragma once

#include <QString>

namespace platform {

// Hands a web address to the desktop, which opens it in the default browser.
// Returns at once; whether it could be opened is not reported.
void OpenAddress(const QString& address);

// Opens a local file with the desktop's default program for its type; result ignored.
void OpenFile(const QString& path);

} // namespace platform
