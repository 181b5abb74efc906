#pragma once

#include <QString>

// EMF drawings of the kinds people have, made by the tests. Each shows the same
// drawing: a red square on the left half of a 2:1 frame and a blue one on the right,
// with nothing around them. Each returns false when the file could not be made.

// Drawn through libEMF's GDI-like calls, in a frame of 62.5 x 31.25 mm (200 x 100
// pixels of its reference screen). With `frameRows` above 100, the frame reaches that
// many pixels down and its part below the drawing is left unpainted.
bool WriteLibEmfDrawing(const QString& path, int frameRows = 100);

// Converted from PostScript by pstoedit, as it writes them by default (its header's
// frame misses the drawing, which an anisotropic mapping places) or with its option
// for other programs than Windows ("-OO").
enum class PstoeditKind { Default, ForOtherPrograms };
bool WritePstoeditDrawing(const QString& path, PstoeditKind kind);

// As office programs write them: EMF+ records in comments, then the same drawing in
// plain EMF records for readers without EMF+, in the frame of WriteLibEmfDrawing.
bool WriteEmfPlusDrawing(const QString& path);
