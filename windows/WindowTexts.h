#pragma once

#include <QString>
#include <QStringList>

// What the windows tell the user beyond their forms' own texts, in the user's language.

// The label before the choice of the pages' paper, and its choices in kPapers' order.
QString PageSizeLabelText();
QStringList PageSizeChoiceTexts();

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
