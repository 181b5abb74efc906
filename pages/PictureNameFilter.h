#pragma once

#include <QString>

// The name filter of a file dialog that offers the pictures the intake takes:
// "Pictures (*.jpg *.jpeg ...)".
QString PictureNameFilter();
