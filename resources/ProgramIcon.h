#pragma once

#include <QIcon>

// The program's icon, one picture rendered at every size from 16 x 16 up, for the title
// bars and task switchers of both windows.
QIcon ProgramIcon();
