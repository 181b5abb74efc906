#include "SourcePdf.h"

#include "SourcePdfDocument.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <atomic>
#include <exception>

namespace {

// At most this many sources keep their files open at once.
constexpr int kHeldOpen = 200;
std::atomic<int> heldOpen{0};

} // namespace

SourcePdf::~SourcePdf()
{
    if (heldOpen_)
        --heldOpen;
}

void SourcePdf::HoldOpen()
{
    if (heldOpen_ || !input)
        return;
    if (heldOpen.fetch_add(1) >= kHeldOpen) {
        --heldOpen;
        return;
    }
    heldOpen_ = true;
    input->StayOpen();
}

void SourcePdf::Release()
{
    pages.clear();
    document.reset();
    input->ReadDirectly();
}

OpenedSourcePdf OpenSourcePdf(const QByteArray& path, const QByteArray& password)
{
    OpenedSourcePdf opened;
    auto source = std::make_shared<SourcePdf>();
    try {
        source->document->setSuppressWarnings(true);
        // Closed between reads, so that a document of a great many sources never runs
        // out of file handles.
        source->input = std::make_shared<SourceFileInput>(path.toStdString());
        source->HoldOpen();
        source->document->processInputSource(source->input,
                                             password.isEmpty() ? nullptr : password.constData());
        source->pages = QPDFPageDocumentHelper(*source->document).getAllPages();
        // Attributes a page takes from the page tree go onto the page, so that a page
        // copied alone keeps its size, resources and turn.
        QPDFPageDocumentHelper(*source->document).pushInheritedAttributesToPage();
    } catch (const QPDFExc& error) {
        opened.outcome = error.getErrorCode() != qpdf_e_password ? OpenedSourcePdf::Outcome::Unreadable
                         : password.isEmpty()                    ? OpenedSourcePdf::Outcome::NeedsPassword
                                                                 : OpenedSourcePdf::Outcome::WrongPassword;
        return opened;
    } catch (const std::exception&) {
        return opened;
    }
    if (source->pages.empty())
        return opened;
    opened.outcome = OpenedSourcePdf::Outcome::Opened;
    opened.pageCount = static_cast<int>(source->pages.size());
    opened.repaired = source->document->anyWarnings();
    opened.document = std::move(source);
    return opened;
}
