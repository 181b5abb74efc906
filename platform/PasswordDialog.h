#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace platform {

// Asks, modally over `owner`, for the password that opens the document named `name`:
// a box "Password" with a field that shows dots, OK and Cancel. Gives the password as
// typed, in UTF-8, or nothing after Cancel (or an empty field).
QByteArray AskPassword(QWidget* owner, const QString& name);

} // namespace platform
