#pragma once

#include <QFlags>

class QWidget;

namespace platform {

enum class Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

// Keeps the control's distances to the anchored edges of its parent as they are at the
// time of the call. Anchored to both edges of a direction, the control grows with the
// parent; anchored to the far edge alone, it moves with it; otherwise it stays put.
void SetAnchors(QWidget* control, Anchors anchors);

} // namespace platform
