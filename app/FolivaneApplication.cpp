#include "FolivaneApplication.h"

#include "ButtonKeys.h"
#include "ExceptionBox.h"
#include "FontSubstitutes.h"

#include <exception>

FolivaneApplication::FolivaneApplication(int& argc, char** argv) : QApplication(argc, argv)
{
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
