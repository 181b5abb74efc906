/*
 * Formats to six decimals, then trims: 595.500000 becomes 595.5 and 612.000000 becomes 612.
 */
#include "PdfNumber.h"

#include <QByteArray>

std::string PdfNumber(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 6);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text.toStdString();
}
