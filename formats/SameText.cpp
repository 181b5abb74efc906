/*
 * Compares whole strings by Unicode case folding, whatever the locale.
 */
#include "SameText.h"

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
