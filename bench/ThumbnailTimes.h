#pragma once

#include <QByteArray>
#include <QList>

// Times thumbnails of the given photographs and prints one line per measure:
// "<name>\t<milliseconds>". Single thumbnails are the median over the files; a drop is
// the whole list, our way (decoded on every core at reduced size) against one file at a
// time at full size.
void PrintThumbnailTimes(const QList<QByteArray>& photos);
