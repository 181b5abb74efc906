#pragma once

#include <QByteArray>

#include <optional>

// EMF drawings as Inkscape rendered them (see EmfRendering.h), kept for the next use:
// a drop's thumbnail, a save's look at the pictures' sizes and its reading of them all
// take the one rendering, as Inkscape takes about a second for each. A drawing is known
// by its path, size and time of last change, so one changed on the disk is rendered
// anew. Holds the last few renderings, within some megabytes; a rendering asked for
// while another thread makes it is waited for, not made twice. Safe on any thread.
std::optional<QByteArray> RenderedEmf(const QByteArray& path);
