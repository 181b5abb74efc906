#pragma once

#include <chrono>
#include <functional>

// Work nobody waits for any more that may still be inside the imaging library: the
// reading of a picture whose file does not open yet (a slow network folder), or a read
// being stopped. A cancelled save hands what still runs over here and returns at once;
// `end` (which destroys it) runs on a thread of its own, and the imaging session waits
// for such endings before it ends the library.
void LeaveToEnd(std::function<void()> end);

// Blocks until every ending handed over has run, or `limit` has passed; returns
// whether all have run.
bool WaitForLingeringWork(std::chrono::milliseconds limit);
