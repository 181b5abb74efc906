#include "FirstPictureName.h"

std::optional<QByteArray> SelectedPictureName(const QByteArray& path, int index)
{
    // Named after its reader, the library takes a trailing "[...]" for a selection even
    // where a file of that whole name exists; one that follows a "]" it cannot see.
    if (path.endsWith(']') || index < 0)
        return std::nullopt;
    return path + '[' + QByteArray::number(index) + ']';
}

std::optional<QByteArray> SelectedPicturesName(const QByteArray& path, int first, int count)
{
    if (count == 1)
        return SelectedPictureName(path, first);
    if (path.endsWith(']') || first < 0 || count < 1)
        return std::nullopt;
    return path + '[' + QByteArray::number(first) + '-' + QByteArray::number(first + count - 1) + ']';
}

QByteArray FirstPictureName(const QByteArray& path)
{
    return SelectedPictureName(path, 0).value_or(path);
}
