#include "PdfPages.h"

#include <poppler-qt6.h>

#include <cstdlib>

std::optional<QList<PdfPage>> ReadPdf(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked())
        return std::nullopt;
    QList<PdfPage> pages;
    for (int i = 0; i < document->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!page)
            return std::nullopt;
        pages.append({page->pageSizeF(), page->renderToImage(72.0, 72.0)});
    }
    return pages;
}

QColor ColourAt(const QImage& picture, double x, double y)
{
    const int column = qBound(0, static_cast<int>(x * picture.width()), picture.width() - 1);
    const int row = qBound(0, static_cast<int>(y * picture.height()), picture.height() - 1);
    return picture.pixelColor(column, row);
}

bool SameColour(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}
