#include "RegularFile.h"

#include <sys/stat.h>

bool IsNoRegularFile(const QByteArray& path)
{
    struct stat status {};
    return stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}
