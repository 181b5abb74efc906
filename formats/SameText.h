#pragma once

#include <QString>

namespace platform {

// True when the two texts are equal apart from the case of their letters.
bool SameText(const QString& a, const QString& b);

} // namespace platform
