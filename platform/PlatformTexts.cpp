/*
 * Looks each text up under the one context "PlatformTexts" at every call; without a translation
 * the English source is shown.
 */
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

QString PasswordCaptionText()
{
    return QCoreApplication::translate("PlatformTexts", "Password");
}

QString PasswordQuestionText(const QString& name)
{
    // The name goes in after the lookup, so one translation serves all names.
    return QCoreApplication::translate("PlatformTexts",
                                       "%1 is protected by a password. Enter it to add its pages:")
        .arg(name);
}
