#pragma once

#include <QByteArray>

// Whether an ICC colour profile describes the colour space of data with that many
// components (1 gray, 3 RGB, 4 CMYK): readers refuse a profile of another space.
bool ProfileFits(const QByteArray& profile, int components);
