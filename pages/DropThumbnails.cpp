#include "DropThumbnails.h"

#include "FileExtension.h"

namespace {

QList<QByteArray> Accepted(const QList<QByteArray>& dropped)
{
    QList<QByteArray> accepted;
    for (const QByteArray& path : dropped) {
        if (IsAcceptedName(path))
            accepted.append(path);
    }
    return accepted;
}

} // namespace

DropThumbnails::DropThumbnails(const QList<QByteArray>& dropped) : batch(Accepted(dropped)) {}

const DecodedThumbnail& DropThumbnails::Next()
{
    return batch.Wait(next++);
}
