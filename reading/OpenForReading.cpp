/*
 * Opens a raw descriptor and passes it to the QFile.
 */
#include "OpenForReading.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool OpenForReading(QFile& file, const QByteArray& path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // On success the QFile owns the descriptor; otherwise it is closed below.
    if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
}
