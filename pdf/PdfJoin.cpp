#include "PdfJoin.h"

#include "ProcessWideMalloc.h"
#include "DecodedPage.h"
#include "PassThroughPage.h"

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace {

// A part's file is open only while it is read, so that a document of a great many parts
// never runs out of file handles.
std::shared_ptr<QPDF> OpenPart(const QByteArray& path)
{
    auto part = std::make_shared<QPDF>();
    part->setSuppressWarnings(true);
    part->processInputSource(std::make_shared<ClosedFileInputSource>(path.constData()));
    return part;
}

// The joined document as it is being put together. The parts' documents must stay open
// until the write: copied pages read their streams then.
struct Joined {
    QPDF document;
    IccProfiles profiles{document};
    std::vector<std::shared_ptr<QPDF>> open;
    PDFVersion version;
    std::shared_ptr<PageDataBuffer> pageData = std::make_shared<PageDataBuffer>();
};

// Adds the part's pages at the end and raises the version to what they need.
void AddPart(Joined& joined, const PdfJoinPart& part)
{
    QPDFPageDocumentHelper pages(joined.document);
    if (const auto* picture = std::get_if<PassThroughPicture>(&part)) {
        pages.addPage(NewPassThroughPage(joined.document, joined.profiles, *picture, joined.pageData), false);
        joined.version.updateIfGreater(PDFVersion(1, picture->pdfMinorVersion));
        return;
    }
    if (const auto* decoded = std::get_if<DecodedPicture>(&part)) {
        pages.addPage(NewDecodedPage(joined.document, joined.profiles, *decoded), false);
        joined.version.updateIfGreater(PDFVersion(1, decoded->pdfMinorVersion));
        return;
    }
    joined.open.push_back(OpenPart(std::get<QByteArray>(part)));
    joined.version.updateIfGreater(joined.open.back()->getVersionAsPDFVersion());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*joined.open.back()).getAllPages())
        pages.addPage(page, false);
}

void WriteUnchanged(QPDF& document, std::FILE* out, const PDFVersion& version)
{
    QPDFWriter writer(document);
    // The stream stays the caller's, who checks and closes it.
    writer.setOutputFile("the joined document", out, false);
    writer.setMinimumPDFVersion(version);
    // Streams go out exactly as they came in: no image is decoded or compressed again.
    writer.setStreamDataMode(qpdf_s_preserve);
    const ProcessWideHeapBufferReuse reused;
    writer.write();
}

} // namespace

bool JoinPdfFiles(const QList<PdfJoinPart>& parts, std::FILE* out, QString& failure)
{
    try {
        Joined joined;
        joined.document.emptyPDF();
        joined.version = joined.document.getVersionAsPDFVersion();
        for (const PdfJoinPart& part : parts)
            AddPart(joined, part);
        WriteUnchanged(joined.document, out, joined.version);
        return true;
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
        return false;
    }
}
