#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// Windows enhanced metafiles (EMF), which Debian's imaging library has no reader for,
// rendered by Inkscape's command line into a picture the library reads like any other.

// Whether the file at `path` begins as an EMF does (its header record and signature),
// whatever its name.
bool IsEmf(const QByteArray& path);

// The EMF at `path` drawn on white at its own size, the frame its header gives, at 96
// dots per inch (the PNG says so, so a PDF page gets the drawing's size on paper), as
// the bytes of an opaque PNG. A drawing that lies wholly outside its frame, as pstoedit
// writes them away from Windows, is rendered at its own extent instead, so it shows.
// Nothing when Inkscape is missing, fails or takes longer than `timeLimit`, after which
// it is stopped. Inkscape runs as a child process with the path as its argument, never
// through a shell. Safe on any thread.
// The default is long enough for a large drawing and for Inkscape's first start on a
// fresh machine, and short enough that a renderer that hangs holds up a drop only briefly.
constexpr std::chrono::milliseconds kEmfTimeLimit{20000};
std::optional<QByteArray> RenderEmf(const QByteArray& path,
                                    std::chrono::milliseconds timeLimit = kEmfTimeLimit);

// The renderer's folder in the temporary folder, one a rendering, is one of the program's
// marked scratch folders of this prefix, holding only a link of this name to the drawing.
QString EmfFolderPrefix();
QString EmfLinkName();
