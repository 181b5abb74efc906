#pragma once

class QFileDialog;
class QWidget;

namespace platform {

// Gives a file dialog a size at which its list shows every column whole ("48.1 KiB",
// the type, the date), within the screen of `owner` (or the primary screen), and lets the
// columns after the name take the width of what they show, the name the rest.
void SizeFileDialog(QFileDialog& dialog, const QWidget* owner);

} // namespace platform
