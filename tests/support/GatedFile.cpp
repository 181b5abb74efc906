#include "GatedFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

GatedFile::GatedFile(const QString& path) : path_(QFile::encodeName(path)), bytes_(ReadAll(path))
{
    valid_ = !bytes_.isEmpty() && unlink(path_.constData()) == 0 && mkfifo(path_.constData(), 0644) == 0;
}

GatedFile::~GatedFile()
{
    Open();
}

void GatedFile::Open()
{
    if (!valid_ || open_)
        return;
    open_ = true;
    // Both ends at once never waits; a reader waiting in open goes on now.
    const int pipe = open(path_.constData(), O_RDWR);
    const QByteArray plain = path_ + ".plain";
    QFile file(QFile::decodeName(plain));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes_) == bytes_.size()) {
        file.close();
        rename(plain.constData(), path_.constData());
    }
    if (pipe < 0)
        return;
    for (qsizetype written = 0; written < bytes_.size();) {
        const ssize_t step = write(pipe, bytes_.constData() + written, static_cast<size_t>(bytes_.size() - written));
        if (step <= 0)
            break;
        written += step;
    }
    close(pipe);
}
