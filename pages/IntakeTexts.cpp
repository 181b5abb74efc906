/*
 * Builds the texts shown to the user, each looked up through Qt's translation under the one
 * context "IntakeTexts". The functions keep no state and look the text up on each call, so a
 * result follows the translators installed at that moment and is the English source text where
 * none has it. Context and source text are the lookup key, and they stand as literals so that Qt's
 * tools can collect them; changing the wording of either loses its existing translations until
 * those are updated.
 */
#include "IntakeTexts.h"

#include <QCoreApplication>

#include <algorithm>

QString InvalidFileTypeText()
{
    return QCoreApplication::translate("IntakeTexts", "Invalid file type");
}

QString ReadingDocumentText(const QString& name)
{
    return QCoreApplication::translate("IntakeTexts", "Reading %1").arg(name);
}

QString AddingText(int added, int count, bool documentPages)
{
    // `added` counts finished items, so the one in work is the next: 36 of 120 done shows 37.
    // After the last one, 120 of 120, the limit keeps it from showing 121.
    const int shown = std::min(added + 1, count);
    // Two whole sentences rather than one with the noun put in, so that each can be translated
    // with its own grammar.
    return documentPages
               ? QCoreApplication::translate("IntakeTexts", "Adding page %1 of %2").arg(shown).arg(count)
               : QCoreApplication::translate("IntakeTexts", "Adding picture %1 of %2").arg(shown).arg(count);
}

QString FailedInDropText(int count)
{
    // The count fills %n and also picks the plural form in a translation that has several. The
    // nullptr before it is the unused disambiguation text.
    return QCoreApplication::translate(
        "IntakeTexts", "Problems with %n of the dropped files. The details list each with its reason.",
        nullptr, count);
}

QString NoPicturesInFolderText(const QString& folder)
{
    return QCoreApplication::translate("IntakeTexts", "There are no pictures to add in the folder \"%1\".")
        .arg(folder);
}

QString FolderNotListedText(const QString& folder, const QString& reason)
{
    // Both values go in with one call, which replaces the markers in a single pass. With two
    // chained calls, a folder named "a%2b" would have the reason put into its name.
    return QCoreApplication::translate("IntakeTexts", "Could not open the folder \"%1\": %2")
        .arg(folder, reason);
}

QString PasteFolderFailureText(const QString& folder)
{
    return QCoreApplication::translate(
               "IntakeTexts", "The pasted picture could not be kept: the folder %1 could not be made.")
        .arg(folder);
}

QString PasteKeepFailureText(const QString& reason)
{
    return QCoreApplication::translate("IntakeTexts", "The pasted picture could not be kept: %1").arg(reason);
}

QString PasteWriteFailureText(const QString& path)
{
    return QCoreApplication::translate("IntakeTexts", "The pasted picture could not be written to %1.")
        .arg(path);
}

QString PicturesFilterText(const QString& patterns)
{
    return QCoreApplication::translate("IntakeTexts", "Pictures (%1)").arg(patterns);
}

QString DeleteText()
{
    return QCoreApplication::translate("IntakeTexts", "Delete");
}

QString TurnLeftText()
{
    return QCoreApplication::translate("IntakeTexts", "Turn left");
}

QString ViewLargeText()
{
    return QCoreApplication::translate("IntakeTexts", "View large");
}

QString LargeViewPreviousText()
{
    return QCoreApplication::translate("IntakeTexts", "Previous");
}

QString LargeViewNextText()
{
    return QCoreApplication::translate("IntakeTexts", "Next");
}

QString LargeViewDeleteText()
{
    return QCoreApplication::translate("IntakeTexts", "Delete page");
}

QString LargeViewZoomInText()
{
    return QCoreApplication::translate("IntakeTexts", "Zoom in");
}

QString LargeViewZoomOutText()
{
    return QCoreApplication::translate("IntakeTexts", "Zoom out");
}

QString LargeViewFitText()
{
    return QCoreApplication::translate("IntakeTexts", "Fit");
}

QString LargeViewTitleText(const QString& name)
{
    return QCoreApplication::translate("IntakeTexts", "%1 - Folivane").arg(name);
}

QString LargeViewPageText(int page, int count)
{
    // The numbers are shown as given, so a caller holding a 0-based index must add 1 first.
    return QCoreApplication::translate("IntakeTexts", "Page %1 of %2").arg(page).arg(count);
}

QString TurnRightText()
{
    return QCoreApplication::translate("IntakeTexts", "Turn right");
}

QString MoveToFirstText()
{
    return QCoreApplication::translate("IntakeTexts", "Move to first");
}

QString MoveToLastText()
{
    return QCoreApplication::translate("IntakeTexts", "Move to last");
}

QString MoveText()
{
    return QCoreApplication::translate("IntakeTexts", "Move");
}

QString ClearAllText()
{
    return QCoreApplication::translate("IntakeTexts", "Clear all");
}

QString AddPicturesText(int count)
{
    // The count only chooses between the two wordings and is not shown; 0 also gives the plural.
    return count == 1 ? QCoreApplication::translate("IntakeTexts", "Add picture")
                      : QCoreApplication::translate("IntakeTexts", "Add pictures");
}

QString PageCountText(int count)
{
    // An empty list gives an empty text rather than "0 pages".
    if (count == 0)
        return {};
    // Two texts, so that the English one needs no translation of its own.
    return count == 1 ? QCoreApplication::translate("IntakeTexts", "%n page", nullptr, count)
                      : QCoreApplication::translate("IntakeTexts", "%n pages", nullptr, count);
}

QString PictureTipText(const QString& name, const QString& folder, int width, int height)
{
    // One call for all four values, so a "%" followed by a digit in a file or folder name is left
    // as it is.
    return QCoreApplication::translate("IntakeTexts", "%1\nin %2\n%3 x %4 pixels")
        .arg(name, folder, QString::number(width), QString::number(height));
}

QString PaperNameText(Paper paper)
{
    // There is no default case, so compilers that check enum switches can point out a paper added
    // later without a name. Paper::Picture leaves the switch and takes the text after it.
    switch (paper) {
    case Paper::A4:
        return QCoreApplication::translate("IntakeTexts", "A4");
    case Paper::A5:
        return QCoreApplication::translate("IntakeTexts", "A5");
    case Paper::A3:
        return QCoreApplication::translate("IntakeTexts", "A3");
    case Paper::Letter:
        return QCoreApplication::translate("IntakeTexts", "Letter");
    case Paper::Legal:
        return QCoreApplication::translate("IntakeTexts", "Legal");
    case Paper::Picture:
        break;
    }
    return QCoreApplication::translate("IntakeTexts", "Picture size");
}

QString SheetTipText(Paper paper, bool landscape, int widthMm, int heightMm)
{
    const QString name = PaperNameText(paper);
    // `landscape` only chooses the word. Width and height are printed in the order given, so the
    // caller passes them already turned: A4 landscape as 297 and 210.
    return landscape ? QCoreApplication::translate("IntakeTexts", "Page: %1 landscape, %2 x %3 mm")
                           .arg(name, QString::number(widthMm), QString::number(heightMm))
                     : QCoreApplication::translate("IntakeTexts", "Page: %1 portrait, %2 x %3 mm")
                           .arg(name, QString::number(widthMm), QString::number(heightMm));
}

QString OwnSizeSheetTipText()
{
    return QCoreApplication::translate("IntakeTexts", "Page: the picture's own size");
}

QString LeftOutText()
{
    return QCoreApplication::translate("IntakeTexts", "Left out");
}

QString LeftOutTipText(const QString& name, const QString& reason)
{
    // `reason` is free text on a line of its own. It goes in together with the name, so markers in
    // either one are not replaced.
    return QCoreApplication::translate("IntakeTexts",
                                       "%1 could not be read and is left out of the document:\n%2")
        .arg(name, reason);
}

QString WrongPasswordText(const QString& name)
{
    // PagesOfDrop lists this after the typed password was tried; an empty password skips the
    // document without any text.
    return QCoreApplication::translate("IntakeTexts", "The password does not open %1.").arg(name);
}

QString PdfUnreadableText(const QString& name)
{
    // PagesOfDrop uses this for whatever outcome is left once a wrong password, too many pages and
    // success are ruled out, so the wording names both likely causes.
    return QCoreApplication::translate("IntakeTexts",
                                       "%1 could not be read: it is not a PDF document, or it is "
                                       "damaged beyond repair.")
        .arg(name);
}

QString TooManyPdfPagesText(const QString& name, int largest)
{
    return QCoreApplication::translate("IntakeTexts",
                                       "%1 has more than %2 pages, more than this program takes.")
        .arg(name)
        .arg(largest);
}

QString SplitIntoPagesText()
{
    return QCoreApplication::translate("IntakeTexts", "Split into pages");
}

QString PagesInFileText(int pages)
{
    // The source text has the plural form only, in keeping with its use for files of several
    // pictures; a translation can still hold a form for each number.
    return QCoreApplication::translate("IntakeTexts", "%n pages", nullptr, pages);
}

QString PageOfFileTipText(const QString& name, int page, int pages)
{
    // `page` is printed unchanged and so must count from 1: 3 and 12 give "scan.tif, page 3 of
    // 12".
    return QCoreApplication::translate("IntakeTexts", "%1, page %2 of %3")
        .arg(name, QString::number(page), QString::number(pages));
}
