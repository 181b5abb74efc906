#pragma once

#include <QByteArray>

#include <wand/MagickWand.h>

// Debian's imaging library decodes HEIC, HEIF and AVIF pictures through libheif but drops
// the colour profile stored beside their pixels, so a phone's wide-gamut photo would
// show dull and shifted. This reads the profile itself from the file's container.

// The ICC profile of the primary picture of the HEIF or AVIF file at `path`, or nothing
// when it has none (or describes its colours by code points alone) or is no such file.
QByteArray HeifColourProfile(const QByteArray& path);

// Whether the name is one of a HEIF or AVIF picture, whatever its case.
bool IsHeifName(const QByteArray& path);

// Gives each of the wand's pictures that the library read from `libraryPath` (the name
// it was asked to read for the file at `path`) as HEIF or AVIF, and that carries no
// profile, the file's own. Other pictures are untouched; the wand stands where it stood.
void KeepHeifColourProfile(MagickWand* wand, const QByteArray& libraryPath, const QByteArray& path);
