/*
 * Each text is looked up anew on every call, so it follows the translation installed at that
 * moment; the English wording is the lookup key.
 */
#include "FormatTexts.h"

#include <QCoreApplication>

std::string CompressionNotStartedText()
{
    return QCoreApplication::translate("FormatTexts", "There was not enough memory to compress the picture")
        .toLocal8Bit()
        .toStdString();
}

std::string CompressionFailedText()
{
    return QCoreApplication::translate("FormatTexts", "The picture could not be compressed")
        .toLocal8Bit()
        .toStdString();
}
