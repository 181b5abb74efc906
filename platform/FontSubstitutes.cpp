/*
 * Registers fallback families with Qt for three font names; Qt consults them only where the named
 * family is missing.
 */
#include "FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace platform {

void SubstituteMissingFonts()
{
    // Order matters: the first family installed wins.
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("Arial")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")});
}

} // namespace platform
