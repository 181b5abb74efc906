#pragma once

#include <QStringList>

#include <wand/MagickWand.h>

#include <cstddef>

// Turns the wand's pictures from index `first` on upright, as their orientation tags
// say, so pages stand as the thumbnails show them, and then by `quarterTurns` more
// clockwise (the page's own turns); a quarter turn turns the picture's page and
// resolution with it. A picture that cannot be turned stays as stored; the library's
// text for it is returned, its exception cleared, so each text tells its own failure.
// Shows nothing: safe on worker threads.
QStringList TurnUpright(MagickWand* wand, std::size_t first = 0, int quarterTurns = 0);
