#pragma once

#include <QString>

// True when the two texts are equal apart from the case of their letters.
bool SameText(const QString& a, const QString& b);
