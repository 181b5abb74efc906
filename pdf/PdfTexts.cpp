#include "PdfTexts.h"

#include <QCoreApplication>
#include <QFile>

namespace {

std::string Local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString Reason(SpliceFault fault)
{
    switch (fault) {
    case SpliceFault::DataNotAtStream:
        return QCoreApplication::translate("PdfTexts", "a picture's data is not where its stream begins");
    case SpliceFault::DataNotKnown:
        return QCoreApplication::translate("PdfTexts", "a picture's data is not known");
    case SpliceFault::NoCrossReference:
        return QCoreApplication::translate("PdfTexts", "its cross-reference table was not found");
    case SpliceFault::CrossReferenceUnexpected:
        return QCoreApplication::translate("PdfTexts", "its cross-reference table is not as expected");
    case SpliceFault::CrossReferenceCut:
        return QCoreApplication::translate("PdfTexts", "its cross-reference table is cut short");
    case SpliceFault::TooLargeForCrossReference:
        return QCoreApplication::translate("PdfTexts", "it is larger than a cross-reference table can tell");
    case SpliceFault::NoCrossReferenceEnd:
        return QCoreApplication::translate("PdfTexts", "the end of its cross-reference table was not found");
    }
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

std::string SpliceFailureText(SpliceFault fault)
{
    return Local(QCoreApplication::translate("PdfTexts", "The document could not be put together: %1")
                     .arg(Reason(fault)));
}
