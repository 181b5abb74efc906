#include "PageFolders.h"

#include "ScratchFolders.h"

#include <QRegularExpression>

QString PageFolderPrefix()
{
    return QStringLiteral("folivane-pages-");
}

void RemoveStalePageFolders(const QString& folder)
{
    // What a save makes in its page folder (PdfSlotPages, OtherFormatSave), and the
    // library in the session's (its pixel cache: magick- and letters, ImagingSession).
    static const QList<ScratchFolderKind> kinds{
        {PageFolderPrefix(), QRegularExpression(QStringLiteral(R"(\A(?:page-\d+-\d+\.rows|picture-\d+)\z)"))},
        {QStringLiteral("folivane-library-"),
         QRegularExpression(QStringLiteral(R"(\Amagick-[A-Za-z0-9_-]+(?:\.[A-Za-z0-9]+)?\z)"))},
    };
    RemoveAbandonedScratchFolders(folder, kinds);
}
