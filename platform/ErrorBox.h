#pragma once

#include <QString>

class QWidget;

// The window that owns every error box; set once the main window exists.
void SetErrorBoxOwner(QWidget* owner);

// The modal "Error" box with the error icon and one OK button, showing the text
// unchanged, `details` (when given) behind its "Show Details" button. Returns when the
// user has closed it.
void ShowError(const QString& text, const QString& details = {});
