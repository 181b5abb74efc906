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

QByteArray FirstPictureName(const QByteArray& path)
{
    if (path.endsWith(']'))
        return path;
    for (const char* first : {"[0]", "[0-0]", "[0,0]"}) {
        const QByteArray name = path + first;
        if (!IsFile(name))
            return name;
    }
    return path;
}
