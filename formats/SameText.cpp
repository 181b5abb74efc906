/*
 * QString's comparison here ignores the locale and takes null and empty as equal.
 */
#include "SameText.h"

namespace platform {

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace platform
