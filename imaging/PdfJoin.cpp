#include "PdfJoin.h"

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

void WriteUnchanged(QPDF& document, std::FILE* out)
{
    QPDFWriter writer(document);
    // The stream stays the caller's, who checks and closes it.
    writer.setOutputFile("the joined document", out, false);
    // Streams go out exactly as they came in: no image is decoded or compressed again.
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
}

} // namespace

bool JoinPdfFiles(const QList<QByteArray>& parts, std::FILE* out, QString& failure)
{
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper joinedPages(joined);
        // The parts must stay open until the write: copied pages read their streams then.
        std::vector<std::shared_ptr<QPDF>> open;
        for (const QByteArray& path : parts) {
            open.push_back(OpenPart(path));
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*open.back()).getAllPages())
                joinedPages.addPage(page, false);
        }
        WriteUnchanged(joined, out);
        return true;
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
        return false;
    }
}
