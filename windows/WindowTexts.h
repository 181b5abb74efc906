#pragma once

#include <QString>
#include <QStringList>

// What the windows tell the user beyond their forms' own texts, in the user's language.

// The label before the choice of the pages' paper, and its choices in kPapers' order.
QString PageSizeLabelText();
QStringList PageSizeChoiceTexts();
// The button beside the page size and its menu: margin, orientation, enlarging.
QString LayoutButtonText();
QString LayoutTipText();
QString MarginMenuText();
// "None", "5 mm", ...
QString MarginChoiceText(int millimetres);
QString OrientationMenuText();
QStringList OrientationChoiceTexts(); // as the picture, portrait, landscape
QString EnlargeSmallPicturesText();

// The "Text" choice: no text, or searchable pages read in `languages` ("eng+deu"); its
// tool tip; the mark of a tile whose text is in, and the mark's tool tip.
QString NoTextChoiceText();
QString SearchableChoiceText(const QString& languages);
QString SearchableShortText();
QString TextChoiceToolTipText();
QString TextMarkText();
QString TextInToolTipText();

// The menu entries of the tile area, and the title of the dialog that adds pictures.
QString AddPicturesEntryText();
QString PasteEntryText();
QString AddPicturesTitleText();

// The save dialog's filter, as "description|patterns".
QString PdfFilesFilterText();

// The question before leaving `count` pages unsaved.
QString DiscardPagesText(int count);

// Below the drop hint in the empty window: the other ways to add pictures.
QString AddHintText();

// What the window says after a good save, "Saved 12 pages to album.pdf", and its actions;
// the caption of the warning after a save that left pages out; the notice's close button.
QString SavedPagesText(int count, const QString& name);
QString OpenDocumentText();
QString ShowInFolderText();
QString WarningCaptionText();
QString CloseNoticeText();
