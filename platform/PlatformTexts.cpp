#include "PlatformTexts.h"

#include <QCoreApplication>

QString ErrorCaptionText()
{
    return QCoreApplication::translate("PlatformTexts", "Error");
}

QString CancellingText()
{
    return QCoreApplication::translate("PlatformTexts", "Cancelling");
}
