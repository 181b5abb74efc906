#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

// Shows a modal box with one OK button and returns when the user has closed it.
// The owner is disabled meanwhile; a null owner makes the box modal to the application.
// A modal dialog the owner has open (the progress of long work) owns the box instead.
void ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon);

// A button of a box that does something before the box closes.
struct BoxAction {
    QString text;
    std::function<void()> act;
};

// Shows a modal box with the actions' buttons and OK, the default; a click on an action
// does it and closes the box. Modal as ShowMessageBox.
void ShowMessageBoxWithActions(QWidget* owner, const QString& text, const QString& caption,
                               QMessageBox::Icon icon, const QList<BoxAction>& actions);

// Shows a modal question with "Yes" and "No" and returns whether the user chose "Yes";
// closing the box is "No". Modal as ShowMessageBox.
bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon);

} // namespace platform
