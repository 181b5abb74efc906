#pragma once

namespace platform {

// The windows name the faces they were drawn with ("MS Sans Serif", "Tahoma", "Times New
// Roman"). Where those are missing, prefer faces of the same widths over the desktop's
// default, which is wider and would clip the fixed-size labels. Call once at start.
void SubstituteMissingFonts();

} // namespace platform
