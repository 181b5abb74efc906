/*
 * Matches the colour space signature at byte 16 of an ICC header with the component count.
 */
#include "ColourProfile.h"

bool ProfileFits(const QByteArray& profile, int components)
{
    const QByteArray space = profile.mid(16, 4);
    return profile.size() >= 128
           && ((components == 1 && space == "GRAY") || (components == 3 && space == "RGB ")
               || (components == 4 && space == "CMYK"));
}
