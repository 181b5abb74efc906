#include "PdfPages.h"

#include <poppler-qt6.h>

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<Poppler::Document> OpenPdf(const QString& path)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document && !document->isLocked() ? std::move(document) : nullptr;
}

std::unique_ptr<Poppler::Page> PageOf(const Poppler::Document* document, int page)
{
    return document && page >= 0 && page < document->numPages() ? document->page(page) : nullptr;
}

} // namespace

std::optional<QList<PdfPage>> ReadPdf(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
    if (!document)
        return std::nullopt;
    QList<PdfPage> pages;
    for (int i = 0; i < document->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = PageOf(document.get(), i);
        if (!page)
            return std::nullopt;
        pages.append({page->pageSizeF(), page->renderToImage(72.0, 72.0)});
    }
    return pages;
}

int PdfPageCount(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
    return document ? document->numPages() : -1;
}

QSizeF PdfPageSize(const QString& path, int page)
{
    const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
    const std::unique_ptr<Poppler::Page> one = PageOf(document.get(), page);
    return one ? one->pageSizeF() : QSizeF();
}

QImage RenderPdfPage(const QString& path, int page, double dpi)
{
    const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
    const std::unique_ptr<Poppler::Page> one = PageOf(document.get(), page);
    return one ? one->renderToImage(dpi, dpi) : QImage();
}

QString PdfInformation(const QString& path, const QString& key)
{
    const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
    return document ? document->info(key) : QString();
}

QDateTime PdfDate(const QString& path, const QString& key)
{
    const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
    return document ? document->date(key) : QDateTime();
}

QString PdfMetadata(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
    return document ? document->metadata() : QString();
}

QString PdfReaderName(PdfReader reader)
{
    switch (reader) {
    case PdfReader::Poppler:
        return QStringLiteral("poppler");
    case PdfReader::Mupdf:
        return QStringLiteral("mupdf");
    case PdfReader::Ghostscript:
        return QStringLiteral("ghostscript");
    }
    return {};
}

QImage RenderPdfPageBy(PdfReader reader, const QString& path, int page, double dpi)
{
    if (reader == PdfReader::Poppler)
        return RenderPdfPage(path, page, dpi);
    const QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("page.png"));
    const QString resolution = QString::number(dpi, 'f', 3);
    const QString number = QString::number(page + 1);
    QProcess process;
    if (reader == PdfReader::Mupdf) {
        process.start(QStringLiteral("mutool"),
                      {"draw", "-q", "-r", resolution, "-o", picture, path, number});
    } else {
        process.start(QStringLiteral("gs"),
                      {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r" + resolution,
                       "-dFirstPage=" + number, "-dLastPage=" + number, "-sOutputFile=" + picture, path});
    }
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QImage(picture);
}
