#pragma once

class QPlainTextEdit;

namespace platform {

// Makes the whole text of a box without scroll bars visible. A layout drawn for one font
// can overflow in the font the desktop substitutes for it; the box's font size is then
// lowered in half-point steps until the wrapped text fits, but not below `smallestPointSize`.
// Text that fits as it is keeps its font.
void ShrinkFontToFit(QPlainTextEdit* box, double smallestPointSize);

} // namespace platform
