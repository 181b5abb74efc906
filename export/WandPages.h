#pragma once

#include "MagickHandles.h"
#include "PageSource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

// All pages of a document held in one wand, read at full size and written in one go.

// Appends every picture of the page's file (frames, pages), in their order, after those
// the wand holds, each turned upright as its orientation tag says and then by the
// page's own turns. Returns what the user is to be told about the file, in order: for a
// file that cannot be read, the library's text, which names it (or ReadErrorText's
// sentence where the library gives none); `read` says whether it could be. Shows
// nothing, so it may run on any thread that owns the wand.
QStringList AppendPages(MagickWand* wand, const PageSource& page, bool& read);

// Saves every image of the wand, in order, as the library writes them for the name
// `target`, in the format it takes from the name's extension (for a name without one
// it knows, the first picture's own format): all in the one file for a format that
// holds several pictures (".pdf", ".tif", ".gif"), or for a format that holds one
// (".png", ".jpg") each in a numbered file beside it ("out-0.png", "out-1.png", ...
// for "out.png"; a single picture goes to the name itself). The name is taken as it
// stands: a "%" in it is no number pattern, and nothing in it picks a format. Every
// file is written through WriteFilesSafely, all of them together. A numbered file
// that exists already is replaced only when `replacing` names it (the user agreed);
// otherwise nothing is written and `failure` says which file stands there. The wand
// must hold at least one image. Returns whether all was written; if not, `failure`
// says why.
bool SavePages(MagickWand* wand, const QByteArray& target, QString& failure,
               const QList<QByteArray>& replacing = {});

// The numbered files SavePages would write for the wand's images (which may be only
// pinged); none where it writes the one file at `target`.
QList<QByteArray> NumberedTargets(MagickWand* wand, const QByteArray& target);

// Those of the numbered files a save of the pages as `target` would write that exist
// already, as far as the pictures' headers tell (each file pinged, unless the name
// says the one file). Shows nothing itself.
QList<QByteArray> ExistingNumberedTargets(const QList<PageSource>& pages, const QByteArray& target);

// Writes every image of the wand, in order, into the stream as one file of the
// library's format `format` ("PDF", "TIFF"), the document titled `title` where the
// format has a title. Returns whether the library succeeded, which it has not where it
// reports an error even though it went on to the end (the file would hold a broken
// page); if not, `failure` holds its text.
bool WritePagesInto(MagickWand* wand, const QByteArray& format, const QByteArray& title, std::FILE* stream,
                    QString& failure);

// The library's format that the target's extension names, when it can write it (the
// extension alone counts); empty for none.
QByteArray FormatOfExtension(const QByteArray& target);

// Whether the library writes several pictures of that format into one file.
bool Adjoins(const QByteArray& format);

// "out.png" gives "out-0.png", "out-1.png", ...: the library's names for `count`
// pictures of a format that holds one picture per file.
QList<QByteArray> NumberedNames(const QByteArray& target, int count);

// Whether anything stands at the path, a dangling link too.
bool Exists(const QByteArray& path);
