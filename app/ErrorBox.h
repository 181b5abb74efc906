#pragma once

#include <QString>

#include <wand/MagickWand.h>

#include <functional>

class QWidget;

// The window that owns every error box and the progress of long work; set once the main
// window exists.
void SetErrorBoxOwner(QWidget* owner);
QWidget* ErrorBoxOwner();

// The modal "Error" box with the error icon and one OK button, showing the text
// unchanged. Returns when the user has closed it.
void ShowError(const QString& text);

// While one is alive, ShowError on the thread that made it shows no box but hands the
// text to `report`: work off the user-interface thread tells its failures this way, for
// the user-interface thread to show in its turn.
class ErrorsHandedOver {
public:
    explicit ErrorsHandedOver(std::function<void(const QString& text)> report);
    ~ErrorsHandedOver();
    ErrorsHandedOver(const ErrorsHandedOver&) = delete;
    ErrorsHandedOver& operator=(const ErrorsHandedOver&) = delete;

private:
    friend void ShowError(const QString& text);
    const std::function<void(const QString& text)> report;
    ErrorsHandedOver* const outer;
};

// The imaging library's text for the wand's last failure, exactly as the library formed
// it. Safe on any thread that owns the wand.
QString ImagingErrorText(MagickWand* wand);

// Shows the imaging library's text for the wand's last failure through ShowError,
// exactly as the library formed it. The wand stays the caller's, untouched.
void ShowImagingError(MagickWand* wand);
