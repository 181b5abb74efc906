/*
 * Examines PDFs with several readers: poppler in process for pages, sizes and document
 * information, mutool and gs as child processes for further renderings, and qpdf for decoding the
 * pictures inside. Each query opens the document anew from its path, so calls share nothing but
 * poppler's error handler, which PdfRenderErrors guards with a mutex. Callers count pages from 0.
 * A failure comes back as an empty or invalid value, or as -1 for the page count.
 */
#include "PdfPages.h"

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QFile>

#include <QVariant>

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace {

// A document that needs a password still loads as an object, so the lock is tested too; locked
// counts as not opened.
std::unique_ptr<Poppler::Document> OpenPdf(const QString& path)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document && !document->isLocked() ? std::move(document) : nullptr;
}

// Accepts a null document, so callers can pass on OpenPdf's result untested. Of three pages, 2 is
// the last and 3 gives null.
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
        // One missing page fails the whole read, so that entry i of the list is always page i.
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
    // Removed with its content on return; by then the QImage has loaded the picture into memory.
    const QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("page.png"));
    const QString resolution = QString::number(dpi, 'f', 3);
    // Both programs count pages from 1, so page 0 is asked for as 1.
    const QString number = QString::number(page + 1);
    QProcess process;
    if (reader == PdfReader::Mupdf) {
        process.start(QStringLiteral("mutool"),
                      {"draw", "-q", "-r", resolution, "-o", picture, path, number});
    } else {
        // Without dNOPAUSE and dBATCH, gs would wait for input after the page instead of exiting.
        process.start(QStringLiteral("gs"),
                      {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r" + resolution,
                       "-dFirstPage=" + number, "-dLastPage=" + number, "-sOutputFile=" + picture, path});
    }
    // A program that cannot be started fails here as well. After two minutes without an end the
    // wait gives up, and the QProcess destructor kills the program.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QImage(picture);
}

namespace {

// The closure carries a pointer to the list in PdfRenderErrors, which must therefore live as long
// as this handler is set.
void CollectError(const QString& message, const QVariant& closure)
{
    static_cast<QStringList*>(closure.value<void*>())->append(message);
}

void IgnoreError(const QString&, const QVariant&)
{}

// qpdf decodes every picture's data in full (libjpeg for a JPEG), where poppler draws
// what it can of a broken one without a word.
void CollectDecodeErrors(const QString& path, QStringList& errors)
{
    try {
        QPDF pdf;
        // Keeps warnings off the error stream only; they are still collected, and anyWarnings
        // below reports them.
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        int number = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            ++number;
            for (auto& [name, image] : page.getImages()) {
                // Caught for each picture, so one that is broken does not hide the next. An error
                // outside this block ends the whole pass.
                try {
                    // The decoded data is dropped; what counts is whether decoding throws.
                    image.getStreamData(qpdf_dl_all);
                } catch (const std::exception& e) {
                    errors.append(QStringLiteral("page %1, picture %2: %3")
                                      .arg(number)
                                      .arg(QString::fromStdString(name), QString::fromUtf8(e.what())));
                }
            }
        }
        if (pdf.anyWarnings())
            errors.append(QStringLiteral("qpdf warned while reading"));
    } catch (const std::exception& e) {
        errors.append(QString::fromUtf8(e.what()));
    }
}

} // namespace

QStringList PdfRenderErrors(const QString& path)
{
    // Poppler's handler is one for the process.
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> held(oneAtATime);
    QStringList errors;
    Poppler::setDebugErrorFunction(CollectError, QVariant::fromValue(static_cast<void*>(&errors)));
    {
        // This inner scope closes the document before the handler is replaced, so complaints made
        // while closing are collected too.
        const std::unique_ptr<Poppler::Document> document = OpenPdf(path);
        if (!document) {
            errors.append(QStringLiteral("poppler cannot open the document"));
        } else {
            for (int i = 0; i < document->numPages(); ++i) {
                const std::unique_ptr<Poppler::Page> page = PageOf(document.get(), i);
                // Half of 72 dots per inch is enough to make poppler draw everything: a page of
                // 612 x 792 points becomes 306 x 396 pixels.
                if (!page || page->renderToImage(36.0, 36.0).isNull())
                    errors.append(QStringLiteral("poppler cannot draw page %1").arg(i + 1));
            }
        }
    }
    // The list is about to go out of scope, so later complaints must not reach it.
    Poppler::setDebugErrorFunction(IgnoreError, QVariant());
    if (errors.isEmpty())
        CollectDecodeErrors(path, errors);
    return errors;
}
