/*
 * Builds the sentences the user reads when a join fails, all translated under the one context
 * "PdfTexts". Paths come in as file-system bytes and pass through QFile::decodeName before they
 * are set into a sentence. The texts meant for exceptions then go through Local and leave as
 * std::string, while those about source documents stay QString. Nothing is kept between calls.
 */
#include "PdfTexts.h"

#include "SourcePdf.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Characters the local encoding lacks do not survive this, so only texts bound for an exception
// take this way.
std::string Local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// Gives a clause without capital or full stop, since SpliceFailureText sets it after a colon.
// There is no default label, so a compiler that checks switches over enums can point out a fault
// that has no words yet.
QString Reason(SpliceFault fault)
{
    switch (fault) {
    case SpliceFault::DataNotAtStream:
        return QCoreApplication::translate("PdfTexts", "a picture's data is not where its stream begins");
    case SpliceFault::DataNotKnown:
        return QCoreApplication::translate("PdfTexts", "a picture's data is not known");
    case SpliceFault::DataLeftOut:
        return QCoreApplication::translate("PdfTexts", "a picture's data was left out");
    case SpliceFault::NoCrossReference:
        return QCoreApplication::translate("PdfTexts", "its cross-reference table was not found");
    case SpliceFault::CrossReferenceUnexpected:
        return QCoreApplication::translate("PdfTexts", "its cross-reference table is not as expected");
    case SpliceFault::TooLargeForCrossReference:
        return QCoreApplication::translate("PdfTexts", "it is larger than a cross-reference table can tell");
    case SpliceFault::NoCrossReferenceEnd:
        return QCoreApplication::translate("PdfTexts", "the end of its cross-reference table was not found");
    }
    // Reached only by a value that is none of the enumerators; the sentence then ends at its
    // colon.
    return {};
}

} // namespace

std::string PageNotReadBackText(const QByteArray& file)
{
    return Local(QCoreApplication::translate(
                     "PdfTexts", "A page waiting in the temporary folder could not be read back: %1")
                     .arg(QFile::decodeName(file)));
}

std::string PictureChangedText(const QByteArray& source)
{
    return Local(QCoreApplication::translate("PdfTexts", "The picture changed while it was being saved: %1")
                     .arg(QFile::decodeName(source)));
}

// Untranslated, NoCrossReference gives "The document could not be put together: its
// cross-reference table was not found".
std::string SpliceFailureText(SpliceFault fault)
{
    return Local(QCoreApplication::translate("PdfTexts", "The document could not be put together: %1")
                     .arg(Reason(fault)));
}

QString SourcePdfFailureText(OpenedSourcePdf::Outcome outcome, const QByteArray& path)
{
    const QString name = QFile::decodeName(path);
    switch (outcome) {
    case OpenedSourcePdf::Outcome::NeedsPassword:
        return QCoreApplication::translate("PdfTexts", "%1 needs a password to open.").arg(name);
    case OpenedSourcePdf::Outcome::WrongPassword:
        return QCoreApplication::translate("PdfTexts", "The password does not open %1.").arg(name);
    // Opened falls to the same text as Unreadable, so ask for these words only once opening has
    // failed.
    case OpenedSourcePdf::Outcome::Unreadable:
    case OpenedSourcePdf::Outcome::Opened:
        break;
    }
    return QCoreApplication::translate("PdfTexts", "%1 could not be read: it is not a PDF document, or it is "
                                                   "damaged beyond repair.")
        .arg(name);
}

QString SourcePdfRepairedText(const QByteArray& path)
{
    return QCoreApplication::translate("PdfTexts",
                                       "%1 was damaged; its pages were repaired as far as they could be.")
        .arg(QFile::decodeName(path));
}

QString SourcePdfPageMissingText(const QByteArray& path, int page)
{
    // Pages count from 0 in the code and from 1 for the user: page 0 reads "Page 1". The name goes
    // in last, so a "%1" within a file name stays as it is.
    return QCoreApplication::translate("PdfTexts", "Page %1 of %2 is no longer there.")
        .arg(page + 1)
        .arg(QFile::decodeName(path));
}
