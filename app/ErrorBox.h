#pragma once

#include <QString>

#include <wand/MagickWand.h>

class QWidget;

// The window that owns every error box and the progress of long work; set once the main
// window exists.
void SetErrorBoxOwner(QWidget* owner);
QWidget* ErrorBoxOwner();

// The modal "Error" box with the error icon and one OK button, showing the text
// unchanged. Returns when the user has closed it.
void ShowError(const QString& text);

// The imaging library's text for the wand's last failure, exactly as the library formed
// it. Safe on any thread that owns the wand.
QString ImagingErrorText(MagickWand* wand);

// Shows the imaging library's text for the wand's last failure through ShowError,
// exactly as the library formed it. The wand stays the caller's, untouched.
void ShowImagingError(MagickWand* wand);
