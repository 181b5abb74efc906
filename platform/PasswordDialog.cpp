/*
 * Runs a one-line text box with masked input in its own event loop, so the caller waits for the
 * answer.
 */
#include "PasswordDialog.h"

#include "PlatformTexts.h"

#include <QInputDialog>
#include <QLineEdit>

namespace platform {

QByteArray AskPassword(QWidget* owner, const QString& name)
{
    QInputDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("PasswordDialog"));
    dialog.setWindowTitle(PasswordCaptionText());
    dialog.setLabelText(PasswordQuestionText(name));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMode(QInputDialog::TextInput);
    // Holds without an owner too: the program's other windows take no input until the box closes.
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toUtf8();
}

} // namespace platform
