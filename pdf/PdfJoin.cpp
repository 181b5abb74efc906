#include "PdfJoin.h"

#include "DecodedPage.h"
#include "DocumentInformation.h"
#include "GlyphlessFont.h"
#include "PassThroughPage.h"
#include "SourceFileInput.h"
#include "SourcePdfDocument.h"
#include "SplicingOutput.h"
#include "TextLayer.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// A part's file is open only while it is read, so that a document of a great many parts
// never runs out of file handles.
std::shared_ptr<QPDF> OpenPart(const QByteArray& path)
{
    auto part = std::make_shared<QPDF>();
    part->setSuppressWarnings(true);
    part->processInputSource(std::make_shared<SourceFileInput>(path.toStdString()));
    return part;
}

// The joined document as it is being put together. The parts' documents must stay open
// until the write: copied pages read their streams then.
struct Joined {
    explicit Joined(SplicingOutput& into) : output(into) {}
    SplicingOutput& output;
    QPDF document;
    IccProfiles profiles{document};
    std::vector<std::shared_ptr<QPDF>> open;
    PDFVersion version;
    // The source documents whose pages were copied, their files kept open until the
    // write, with their forms while their pages are copied; and the pages copied so
    // far, so a page that goes in twice gets a page object of its own the second time.
    std::vector<std::shared_ptr<SourcePdf>> sources;
    std::map<const SourcePdf*, std::unique_ptr<QPDFAcroFormDocumentHelper>> forms;
    std::set<QPDFObjGen> copied;
    std::unique_ptr<QPDFAcroFormDocumentHelper> ownForm;
    QPDFObjectHandle font; // the invisible text's, made for the first page with text

    void AddText(QPDFObjectHandle page, const RecognisedText& text, const QRectF& placed)
    {
        if (text.Empty())
            return;
        if (!font.isInitialized())
            font = NewGlyphlessFont(document);
        AddTextLayer(document, page, font, text, placed);
    }
};

// The page's own turn in degrees, 0, 90, 180 or 270; anything else a reader ignores.
int OwnTurn(QPDFPageObjectHelper& page)
{
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (!rotate.isInteger())
        return 0;
    const long long degrees = rotate.getIntValue();
    return degrees % 90 == 0 ? static_cast<int>(((degrees % 360) + 360) % 360) : 0;
}

// A copy of the source's page at the end of the document, turned as the page list says.
void AddSourcePage(Joined& joined, const SourcePdfPage& part)
{
    SourcePdf& source = *part.document;
    if (!source.Reopen())
        throw std::runtime_error(
            SourcePdfPageMissingText(QByteArray::fromStdString(source.input->getName()), part.page)
                .toLocal8Bit()
                .toStdString());
    if (joined.forms.find(&source) == joined.forms.end()) {
        joined.sources.push_back(part.document);
        joined.forms[&source] = std::make_unique<QPDFAcroFormDocumentHelper>(*source.document);
        joined.version.updateIfGreater(source.document->getVersionAsPDFVersion());
    }
    QPDFPageObjectHelper& from = source.pages.at(static_cast<size_t>(part.page));
    QPDFObjectHandle copy = joined.document.copyForeignObject(from.getObjectHandle());
    if (!joined.copied.insert(copy.getObjGen()).second)
        copy = QPDFPageObjectHelper(copy).shallowCopyPage().getObjectHandle();
    QPDFPageObjectHelper page(copy);
    if (part.quarterTurns % 4 != 0)
        copy.replaceKey("/Rotate",
                        QPDFObjectHandle::newInteger((OwnTurn(page) + 90 * part.quarterTurns) % 360));
    QPDFPageDocumentHelper(joined.document).addPage(page, false);
    // Form fields go along with the widgets that show them, so the page shows as its
    // source shows it.
    if (!copy.getKey("/Annots").isArray())
        return;
    if (!joined.ownForm)
        joined.ownForm = std::make_unique<QPDFAcroFormDocumentHelper>(joined.document);
    joined.ownForm->fixCopiedAnnotations(copy, from.getObjectHandle(), *joined.forms[&source]);
}

// Adds the part's pages at the end and raises the version to what they need.
void AddPart(Joined& joined, const PdfJoinPart& part)
{
    QPDFPageDocumentHelper pages(joined.document);
    if (const auto* picture = std::get_if<PassThroughPicture>(&part)) {
        QPDFObjectHandle page = NewPassThroughPage(joined.document, joined.profiles, *picture, joined.output);
        joined.AddText(page, picture->text, QRectF(QPointF(0, 0), picture->page));
        pages.addPage(page, false);
        joined.version.updateIfGreater(PDFVersion(1, picture->pdfMinorVersion));
        return;
    }
    if (const auto* decoded = std::get_if<DecodedPicture>(&part)) {
        QPDFObjectHandle page = NewDecodedPage(joined.document, joined.profiles, *decoded);
        joined.AddText(page, decoded->text, decoded->placed);
        pages.addPage(page, false);
        joined.version.updateIfGreater(PDFVersion(1, decoded->pdfMinorVersion));
        return;
    }
    if (const auto* page = std::get_if<SourcePdfPage>(&part)) {
        AddSourcePage(joined, *page);
        return;
    }
    joined.open.push_back(OpenPart(std::get<QByteArray>(part)));
    joined.version.updateIfGreater(joined.open.back()->getVersionAsPDFVersion());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*joined.open.back()).getAllPages())
        pages.addPage(page, false);
}

QSizeF Shown(QPDFPageObjectHelper& page)
{
    const QPDFObjectHandle::Rectangle box = page.getTrimBox().getArrayAsRectangle();
    const QSizeF size(box.urx - box.llx, box.ury - box.lly);
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    const bool across = rotate.isInteger() && rotate.getIntValue() % 180 != 0;
    return across ? size.transposed() : size;
}

// The page drawn as a form on a new sheet of the paper, in its place in the document.
void PlaceOnPaper(QPDF& document, QPDFPageObjectHelper page, const PageLayout& layout)
{
    const QSizeF picture = Shown(page);
    const QSizeF sheet = SheetFor(layout, picture);
    const QRectF placed = PlacedPicture(layout, sheet, picture);
    QPDFObjectHandle form = page.getFormXObjectForPage();
    QPDFObjectHandle sheetPage = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
    sheetPage.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    sheetPage.replaceKey("/MediaBox",
                         QPDFObjectHandle::newFromRectangle({0, 0, sheet.width(), sheet.height()}));
    QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
    forms.replaceKey("/Fx0", form);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", forms);
    sheetPage.replaceKey("/Resources", resources);
    QPDFPageObjectHelper sheetHelper(sheetPage);
    const std::string content = sheetHelper.placeFormXObject(
        form, "/Fx0", {placed.left(), placed.top(), placed.right(), placed.bottom()}, true, true, true);
    sheetPage.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, content));
    QPDFPageDocumentHelper pages(document);
    pages.addPageAt(sheetHelper, true, page);
    pages.removePage(page);
}

void WriteUnchanged(QPDF& document, SplicingOutput& output, const PDFVersion& version)
{
    QPDFWriter writer(document);
    writer.setOutputPipeline(&output);
    writer.setMinimumPDFVersion(version);
    // Streams go out exactly as they came in: no image is decoded or compressed again.
    writer.setStreamDataMode(qpdf_s_preserve);
    // The table the output puts right is a plain one.
    if (output.Splices())
        writer.setObjectStreamMode(qpdf_o_disable);
    output.Expect(document.getObjectCount());
    writer.write();
    output.Complete(writer);
}

} // namespace

bool JoinPdfFiles(const QList<PdfJoinPart>& parts, std::FILE* out, QString& failure, const QString& title,
                  const PageLayout& layout, const std::function<bool()>& stopped)
{
    try {
        SplicingOutput output(out, stopped);
        Joined joined(output);
        joined.document.emptyPDF();
        // A source's stream read while the document is written warns through this
        // document: never on the user's standard error (a changed source is found by its
        // stamp, a repaired one was told when it was opened).
        joined.document.setSuppressWarnings(true);
        joined.version = joined.document.getVersionAsPDFVersion();
        // Each source document is let go once its last page is copied, so that what
        // qpdf read of the documents does not add up until the end.
        std::map<const SourcePdf*, qsizetype> lastPage;
        for (qsizetype at = 0; at < parts.size(); ++at) {
            if (const auto* page = std::get_if<SourcePdfPage>(&parts[at]))
                lastPage[page->document.get()] = at;
        }
        for (qsizetype at = 0; at < parts.size(); ++at) {
            AddPart(joined, parts[at]);
            const auto* page = std::get_if<SourcePdfPage>(&parts[at]);
            if (page && lastPage[page->document.get()] == at) {
                joined.forms.erase(page->document.get());
                page->document->Release();
            }
        }
        // What the sources took was mostly taken on the threads that opened them, whose
        // memory the write's thread does not reuse: handed back before the write.
        malloc_trim(0);
        if (layout.paper != Paper::Picture) {
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(joined.document).getAllPages())
                PlaceOnPaper(joined.document, page, layout);
        }
        SetDocumentInformation(joined.document, title, QDateTime::currentDateTime());
        WriteUnchanged(joined.document, output, joined.version);
        return true;
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
        return false;
    }
}
