#pragma once

namespace platform {

// Whether the last press the application took, of a key or a mouse button, was a key:
// a change made from the keyboard may move the view to follow it, one made with the
// mouse leaves the view where the user was looking. Watches from the first call of
// WatchInput() on.
void WatchInput();
bool LastPressWasKey();

} // namespace platform
