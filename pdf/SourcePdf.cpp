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
    pageCount_ = pages.size();
    pages.clear();
    document.reset();
    input->ReadDirectly();
}

namespace {

// The document read from `input`, its pages carrying what they take from the page tree,
// so that a page copied alone keeps its size, resources and turn.
void ReadDocument(QPDF& document, const std::shared_ptr<SourceFileInput>& input, const QByteArray& password,
                  std::vector<QPDFPageObjectHelper>& pages)
{
    document.processInputSource(input, password.isEmpty() ? nullptr : password.constData());
    pages = QPDFPageDocumentHelper(document).getAllPages();
    QPDFPageDocumentHelper(document).pushInheritedAttributesToPage();
}

} // namespace

bool SourcePdf::Reopen()
{
    if (!Released())
        return true;
    auto reopened = std::make_unique<QPDF>();
    reopened->setSuppressWarnings(true);
    std::vector<QPDFPageObjectHelper> again;
    try {
        ReadDocument(*reopened, input, password, again);
    } catch (const std::exception&) {
        return false;
    }
    if (again.size() != pageCount_)
        return false;
    document = std::move(reopened);
    pages = std::move(again);
    return true;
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
        source->password = password;
        ReadDocument(*source->document, source->input, password, source->pages);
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
