/*
 * Saves a pasted picture as a PNG in a temporary folder that is made on first use and shared by
 * later pastes. A failure at any step fills the error text and returns an empty path; the folder
 * is kept only once valid, so after a failed attempt the next paste tries again.
 */
#include "PastedPictures.h"

#include "IntakeTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

namespace {

QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// "Pasted 2026-12-18 21.40.05.png"; a second paste within the same second gets " (2)".
QString FreeName(const QDir& folder)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString name = QStringLiteral("Pasted %1.png").arg(stamp);
    for (int n = 2; folder.exists(name); ++n)
        name = QStringLiteral("Pasted %1 (%2).png").arg(stamp).arg(n);
    return name;
}

} // namespace

QByteArray PastedPictures::Write(const QImage& picture, QString* error)
{
    if (!folder_) {
        const QString cache = CacheFolder();
        if (!QDir().mkpath(cache)) {
            *error = PasteFolderFailureText(QDir::toNativeSeparators(cache));
            return {};
        }
        // QTemporaryDir replaces the X's with random characters, so programs running side by side
        // get separate folders.
        auto made = std::make_unique<QTemporaryDir>(cache + QStringLiteral("/pasted-XXXXXX"));
        if (!made->isValid()) {
            *error = PasteKeepFailureText(made->errorString());
            return {};
        }
        folder_ = std::move(made);
    }
    const QDir folder(folder_->path());
    const QString path = folder.filePath(FreeName(folder));
    if (!picture.save(path, "PNG")) {
        // A failed save can leave a partial file behind.
        QFile::remove(path);
        *error = PasteWriteFailureText(QDir::toNativeSeparators(path));
        return {};
    }
    // Encoded as file names are on this system; QFile::decodeName turns it back.
    return QFile::encodeName(path);
}
