#pragma once

#include "PaperSize.h"

#include <QByteArray>
#include <QList>

#include <functional>

// Runs the whole program: starts the imaging library, removes the page folders that
// saves of ended processes left in the temporary folder, builds the windows with
// createWindows, runs the event loop until the main window closes, and shuts the
// library down on every path. An exception out of start-up is shown in the standard
// exception box. The arguments go to Qt, which takes its own from them. SIGTERM, SIGHUP
// and SIGINT close the window without a question (CloseOnSignal.h). Returns 0, or 128
// and the signal's number when one ended the program.
int RunProgram(int& argc, char** argv, const std::function<void()>& createWindows);

// Builds the main window and the hidden help window, and shows the main window.
void CreateWindows();

// The same, and once the event loop runs, the files go to the main window in that
// order as if they were dropped on it. The layout asked for is the window's choice
// for this run, not remembered unless changed there.
void CreateWindowsWith(const QList<QByteArray>& files, const LayoutChoices& layout = {});
