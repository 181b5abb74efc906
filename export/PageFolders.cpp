#include "PageFolders.h"

#include "EmfRendering.h"
#include "ScratchFolders.h"

#include <QRegularExpression>

QString PageFolderPrefix()
{
    return QStringLiteral("folivane-pages-");
}

void RemoveStalePageFolders(const QString& folder)
{
    // What a save makes in its page folder (PdfSlotPages, OtherFormatSave), the library
    // in the session's (its pixel cache: magick- and letters, ImagingSession), and the
    // EMF renderer its link to the drawing (EmfRendering).
    static const QList<ScratchFolderKind> kinds{
        {PageFolderPrefix(), QRegularExpression(QStringLiteral(R"(\A(?:page-\d+-\d+\.rows|picture-\d+)\z)"))},
        {QStringLiteral("folivane-library-"),
         QRegularExpression(QStringLiteral(R"(\Amagick-[A-Za-z0-9_-]+(?:\.[A-Za-z0-9]+)?\z)"))},
        {EmfFolderPrefix(),
         QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(EmfLinkName()))),
         true},
    };
    RemoveAbandonedScratchFolders(folder, kinds);
}
