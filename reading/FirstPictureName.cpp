#include "FirstPictureName.h"

std::optional<QByteArray> SelectedPictureName(const QByteArray& path, int index)
{
    // Named after its reader, the library takes a trailing "[...]" for a selection even
    // where a file of that whole name exists; one that follows a "]" it cannot see.
    if (path.endsWith(']') || index < 0)
        return std::nullopt;
    return path + '[' + QByteArray::number(index) + ']';
}

QByteArray FirstPictureName(const QByteArray& path)
{
    return SelectedPictureName(path, 0).value_or(path);
}
