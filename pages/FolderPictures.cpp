/*
 * Replaces the folders in a list of paths by the pictures lying in them. WithFoldersOpened walks
 * the items once, passes non-folders through and sends each folder to PicturesInFolder, which
 * filters the listing and sorts it with NaturalOrder. Paths stay bytes throughout and are decoded
 * only for comparing and for messages.
 */
#include "FolderPictures.h"

#include "FileNames.h"
#include "IntakeTexts.h"

#include <QCollator>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

bool IsFolder(const QByteArray& path)
{
    // stat follows symbolic links, so a link to a folder counts as one. A path that stat fails on
    // is no folder and so stays in the list as an ordinary name.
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
    // Keeps the root folder from giving "//a.png".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Runs of digits compare by their value, "page2" before "page10"; the rest by the
// collator, as a file manager sorts names.
class NaturalOrder {
public:
    NaturalOrder() { collator_.setCaseSensitivity(Qt::CaseInsensitive); }

    int Compare(const QString& a, const QString& b) const
    {
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < a.size() && j < b.size()) {
            const bool digitA = a[i].isDigit();
            const bool digitB = b[j].isDigit();
            const qsizetype endA = RunEnd(a, i, digitA);
            const qsizetype endB = RunEnd(b, j, digitB);
            // Both runs start at a character inside their text, so neither is empty. For "page2"
            // and "page10" the "page" runs are equal, then 2 against 10 decides.
            const int order = digitA && digitB ? CompareNumbers(a.mid(i, endA - i), b.mid(j, endB - j))
                                               : collator_.compare(a.mid(i, endA - i), b.mid(j, endB - j));
            if (order != 0)
                return order;
            i = endA;
            j = endB;
        }
        // At least one text has ended here, and the one with characters left sorts later: "page"
        // against "page2" gives 0 - 1 = -1.
        return (i < a.size()) - (j < b.size());
    }

private:
    static qsizetype RunEnd(const QString& text, qsizetype from, bool digits)
    {
        while (from < text.size() && text[from].isDigit() == digits)
            ++from;
        return from;
    }

    static int CompareNumbers(QString a, QString b)
    {
        // The digits stay text, so a number of any length cannot overflow. The last digit is kept,
        // so "000" becomes "0"; after that a longer number is the larger one, and equal lengths
        // compare digit by digit.
        while (a.size() > 1 && a.front() == u'0')
            a.remove(0, 1);
        while (b.size() > 1 && b.front() == u'0')
            b.remove(0, 1);
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        return a.compare(b);
    }

    QCollator collator_;
};

} // namespace

std::optional<QList<QByteArray>> PicturesInFolder(const QByteArray& folder)
{
    QList<QByteArray> pictures;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing)
        return std::nullopt;
    while (const dirent* item = ::readdir(listing.get())) {
        const QByteArray path = Joined(folder, item->d_name);
        // The name test comes first and spares a stat for other files. IsFile then drops a
        // subfolder that is named like a picture.
        if (IsAcceptedName(path) && IsFile(path))
            pictures.append(path);
    }
    const NaturalOrder natural;
    // Equal in that order (case alone differs): by bytes, so the order is always the same.
    std::sort(pictures.begin(), pictures.end(), [&natural](const QByteArray& a, const QByteArray& b) {
        const int order = natural.Compare(QFile::decodeName(a), QFile::decodeName(b));
        // "page02" and "page2" are also equal in natural order; their bytes put "page02" first.
        return order != 0 ? order < 0 : a < b;
    });
    return pictures;
}

OpenedItems WithFoldersOpened(const QList<QByteArray>& items)
{
    OpenedItems opened;
    for (const QByteArray& item : items) {
        if (!IsFolder(item)) {
            opened.names.append(item);
            continue;
        }
        const std::optional<QList<QByteArray>> pictures = PicturesInFolder(item);
        // Covers the same two cases that add to `told` below, so both lists keep the same length.
        // The index counts names after opening: for a.jpg, an empty folder, b.jpg it is 1, which
        // AddDroppedImages turns into place 0.5.
        if (!pictures || pictures->isEmpty())
            opened.toldBefore.append(opened.names.size());
        if (!pictures)
            opened.told.append(
                FolderNotListedText(QFile::decodeName(item), QString::fromLocal8Bit(std::strerror(errno))));
        else if (pictures->isEmpty())
            opened.told.append(NoPicturesInFolderText(QFile::decodeName(item)));
        else
            opened.names.append(*pictures);
    }
    return opened;
}
