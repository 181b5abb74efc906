#pragma once

#include <QString>

// What the platform's own windows tell the user, in the user's language.

// The caption of the error box.
QString ErrorCaptionText();

// The progress dialog's text while long work stops after Cancel.
QString CancellingText();

// The password box's caption, and its question for the document named `name`.
QString PasswordCaptionText();
QString PasswordQuestionText(const QString& name);
