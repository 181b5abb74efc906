/*
 * Supplies the windows' wording by looking up English source texts through Qt's translation, all
 * in the context "WindowTexts". Context and source text together form the key, so rewording a text
 * here loses its translation until the translation files follow. Each call looks the text up
 * afresh; strings already handed out don't change with a later language switch. Without a matching
 * translation the English text comes back.
 */
#include "WindowTexts.h"

#include <QCoreApplication>

QString PageSizeLabelText()
{
    return QCoreApplication::translate("WindowTexts", "Page size:");
}

QStringList PageSizeChoiceTexts()
{
    // The position in the list is what ties a choice to its paper, so an entry added or moved here
    // must be added or moved in kPapers as well.
    return {QCoreApplication::translate("WindowTexts", "Picture size"),
            QCoreApplication::translate("WindowTexts", "A4"),
            QCoreApplication::translate("WindowTexts", "A5"),
            QCoreApplication::translate("WindowTexts", "A3"),
            QCoreApplication::translate("WindowTexts", "Letter"),
            QCoreApplication::translate("WindowTexts", "Legal")};
}

QString LayoutButtonText()
{
    return QCoreApplication::translate("WindowTexts", "Layout");
}

QString LayoutTipText()
{
    return QCoreApplication::translate(
        "WindowTexts", "The margin, which way the sheets stand, and whether small pictures grow");
}

QString MarginMenuText()
{
    return QCoreApplication::translate("WindowTexts", "Margin");
}

QString MarginChoiceText(int millimetres)
{
    // Zero gets a word instead of "0 mm"; every other number, negative ones included, goes into
    // the pattern below.
    if (millimetres == 0)
        return QCoreApplication::translate("WindowTexts", "None");
    // The number goes in after the lookup, so one translated pattern serves all margins: 5 gives
    // "5 mm". A translation has to keep the %1.
    return QCoreApplication::translate("WindowTexts", "%1 mm").arg(millimetres);
}

QString OrientationMenuText()
{
    return QCoreApplication::translate("WindowTexts", "Orientation");
}

QStringList OrientationChoiceTexts()
{
    return {QCoreApplication::translate("WindowTexts", "As the picture"),
            QCoreApplication::translate("WindowTexts", "Portrait"),
            QCoreApplication::translate("WindowTexts", "Landscape")};
}

QString EnlargeSmallPicturesText()
{
    return QCoreApplication::translate("WindowTexts", "Enlarge small pictures to the sheet");
}

QString NoTextChoiceText()
{
    return QCoreApplication::translate("WindowTexts", "No text");
}

QString SearchableChoiceText(const QString& languages)
{
    // The languages are inserted as they come, untranslated: "eng+deu" gives "Searchable:
    // eng+deu".
    return QCoreApplication::translate("WindowTexts", "Searchable: %1").arg(languages);
}

QString SearchableShortText()
{
    return QCoreApplication::translate("WindowTexts", "Searchable");
}

QString TextChoiceToolTipText()
{
    // The adjacent literals join into one source text, so the whole sentence is a single key.
    return QCoreApplication::translate("WindowTexts",
                                       "Text: whether the PDF's pages can be searched, selected and copied, "
                                       "their text read in the languages named");
}

QString TextMarkText()
{
    return QCoreApplication::translate("WindowTexts", "Text read");
}

QString TextInToolTipText()
{
    return QCoreApplication::translate("WindowTexts", "The text of this page has been read");
}

QString AddPicturesEntryText()
{
    return QCoreApplication::translate("WindowTexts", "Add pictures...");
}

QString PasteEntryText()
{
    return QCoreApplication::translate("WindowTexts", "Paste");
}

QString AddPicturesTitleText()
{
    return QCoreApplication::translate("WindowTexts", "Add pictures");
}

QString PdfFilesFilterText()
{
    // The part after the bar is looked up along with the description, so a translation must keep
    // the bar and the pattern intact.
    return QCoreApplication::translate("WindowTexts", "PDF Files (*.pdf)|*.pdf");
}

QString DiscardPagesText(int count)
{
    // Two texts, so that the English one needs no translation of its own; each has its
    // plural forms for languages that count otherwise.
    return count == 1 ? QCoreApplication::translate("WindowTexts", "Discard the %n page?", nullptr, count)
                      : QCoreApplication::translate("WindowTexts", "Discard the %n pages?", nullptr, count);
}

QString AddHintText()
{
    // The shortcuts are plain words in this text, so it has to be changed by hand if the keys
    // change.
    return QCoreApplication::translate("WindowTexts", "or add them with Ctrl+O, paste them with Ctrl+V");
}

QString SavedPagesText(int count, const QString& name)
{
    // The lookup fills %n from the count, then arg puts the name in for %1, so a "%n" within a
    // file name stays as it is. A count of 0 takes the plural text.
    return count == 1
               ? QCoreApplication::translate("WindowTexts", "Saved %n page to %1", nullptr, count).arg(name)
               : QCoreApplication::translate("WindowTexts", "Saved %n pages to %1", nullptr, count).arg(name);
}

QString OpenDocumentText()
{
    return QCoreApplication::translate("WindowTexts", "Open");
}

QString ShowInFolderText()
{
    return QCoreApplication::translate("WindowTexts", "Show in folder");
}

QString WarningCaptionText()
{
    return QCoreApplication::translate("WindowTexts", "Warning");
}

QString CloseNoticeText()
{
    return QCoreApplication::translate("WindowTexts", "Close");
}
