#include "FirstPictureName.h"

#include <sys/stat.h>

namespace {

// The library's test: only a regular file of that name hides the selection.
bool IsFile(const QByteArray& name)
{
    struct stat attributes {};
    return stat(name.constData(), &attributes) == 0 && S_ISREG(attributes.st_mode);
}

} // namespace

std::optional<QByteArray> SelectedPictureName(const QByteArray& path, int index)
{
    if (path.endsWith(']') || index < 0)
        return std::nullopt;
    const QByteArray n = QByteArray::number(index);
    for (const QByteArray& selection : {'[' + n + ']', '[' + n + '-' + n + ']', '[' + n + ',' + n + ']'}) {
        const QByteArray name = path + selection;
        if (!IsFile(name))
            return name;
    }
    return std::nullopt;
}

QByteArray FirstPictureName(const QByteArray& path)
{
    return SelectedPictureName(path, 0).value_or(path);
}
