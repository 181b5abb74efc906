/*
 * Shows critical message boxes over one remembered owner window.
 */
#include "ErrorBox.h"

#include "MessageBox.h"
#include "PlatformTexts.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& Owner()
{
    // QPointer turns null when the widget is destroyed, so no dangling owner is passed on.
    static QPointer<QWidget> owner;
    return owner;
}

} // namespace

void SetErrorBoxOwner(QWidget* owner)
{
    Owner() = owner;
}

void ShowError(const QString& text, const QString& details)
{
    platform::ShowMessageBox(Owner(), text, ErrorCaptionText(), QMessageBox::Critical, details);
}
