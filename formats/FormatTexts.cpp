#include "FormatTexts.h"

#include <QCoreApplication>

std::string CompressionNotStartedText()
{
    return QCoreApplication::translate("FormatTexts", "zlib could not start compressing")
        .toLocal8Bit()
        .toStdString();
}

std::string CompressionFailedText()
{
    return QCoreApplication::translate("FormatTexts", "zlib could not compress the picture")
        .toLocal8Bit()
        .toStdString();
}
