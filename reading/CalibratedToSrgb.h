#pragma once

#include <QByteArray>

#include <wand/MagickWand.h>

// Takes the pictures of the wand, read from the file at `source`, to sRGB where the
// file is a PNG seen by its gamma (and chromaticities) alone, as a colour-managed viewer
// shows it: the PDF writer stores samples as they are, which readers take for sRGB's.
// Other pictures stay as they are. Shows nothing: safe on worker threads.
void CalibratedPngsToSrgb(MagickWand* wand, const QByteArray& source);
