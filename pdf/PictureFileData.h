#pragma once

#include "PassThroughPicture.h"

#include <cstddef>
#include <functional>
#include <vector>

// Hands the picture's data to `take`, piece by piece, each piece read into `buffer`
// (pieces of at most `pieceBytes`, or each range of the file whole when 0), or its made
// data at once. Throws std::runtime_error, naming the file, when the file is no longer
// what it was when the picture was examined, before or while its data is read.
void ReadPictureData(const PassThroughPicture& picture, std::vector<unsigned char>& buffer,
                     std::size_t pieceBytes,
                     const std::function<void(const unsigned char*, std::size_t)>& take);

// Whether the picture's file is still what it was when the picture was examined (its
// data made from the file is kept, so that does not change).
bool PictureUnchanged(const PassThroughPicture& picture);

// How many bytes the picture's data takes.
qint64 PictureDataBytes(const PassThroughPicture& picture);
