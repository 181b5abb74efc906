#include "FolivaneApplication.h"

#include "ButtonKeys.h"
#include "ExceptionBox.h"
#include "FontSubstitutes.h"
#include "Translations.h"

#include <exception>

FolivaneApplication::FolivaneApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name of the menu entry, by which a desktop shell links the windows to their
    // launcher and icon (on Wayland it is the windows' application id).
    setDesktopFileName(QStringLiteral("org.folivane.Folivane"));
    LoadTranslations(*this);
    platform::SubstituteMissingFonts();
    installEventFilter(new platform::EnterPressesButtons(this));
}

bool FolivaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

void ShowCurrentException()
{
    try {
        throw;
    } catch (const std::exception& exception) {
        platform::ShowExceptionBox(QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        platform::ShowExceptionBox(QString());
    }
}
