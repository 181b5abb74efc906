#include "FirstPictureName.h"

QByteArray FirstPictureName(const QByteArray& path)
{
    return path.endsWith(']') ? path : path + "[0]";
}
