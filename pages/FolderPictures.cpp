#include "FolderPictures.h"

#include "FileNames.h"

#include <QCollator>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

bool IsFolder(const QByteArray& path)
{
    struct stat status {};
    return !path.isEmpty() && ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsFile(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QByteArray Joined(const QByteArray& folder, const char* name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

QList<QByteArray> PicturesInFolder(const QByteArray& folder)
{
    QList<QByteArray> pictures;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing)
        return pictures;
    while (const dirent* item = ::readdir(listing.get())) {
        const QByteArray path = Joined(folder, item->d_name);
        if (IsAcceptedName(path) && IsFile(path))
            pictures.append(path);
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal to the collator (case alone differs): by bytes, so the order is always the same.
    std::sort(pictures.begin(), pictures.end(), [&collator](const QByteArray& a, const QByteArray& b) {
        const int order = collator.compare(QFile::decodeName(a), QFile::decodeName(b));
        return order != 0 ? order < 0 : a < b;
    });
    return pictures;
}

QList<QByteArray> WithFoldersOpened(const QList<QByteArray>& items)
{
    QList<QByteArray> opened;
    for (const QByteArray& item : items) {
        if (IsFolder(item))
            opened.append(PicturesInFolder(item));
        else
            opened.append(item);
    }
    return opened;
}
