#pragma once

#include "SaveJob.h"

#include <QString>

// Runs the save's work on a thread of its own while the user-interface thread goes on
// with its event loop: every outcome the work tells is shown in turn (a slot's reports
// in the error box, in slot order), the window that owns the error boxes takes no
// input, and after about half a second the progress shows with Cancel. The label starts
// as `firstLabel`, says "Saving page 12 of 40" as slots are done (with `count` slots; 0
// when the work counts none) and "Writing the document" once all has been read.
// Returns when all is done; an exception that escaped the work is thrown on here.
void RunSaveJob(int count, const QString& firstLabel, SaveJob::Work work);

// "Saving page <slot + 1> of <count>", or "Writing the document" after the last.
QString SavingText(int slot, int count);
