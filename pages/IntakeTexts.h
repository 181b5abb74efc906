#pragma once

#include <QString>
#include <QStringList>

#include "PaperSize.h"

// What the pages' layer tells the user, in the user's language: the intake's boxes,
// the tiles' buttons and menu, and the names of the changes that can be undone.

// A dropped name whose extension is not accepted.
QString InvalidFileTypeText();

// "Adding picture <added + 1> of <count>" (at most count); "Adding page ..." where the
// drop holds a PDF document's pages.
QString AddingText(int added, int count, bool documentPages = false);

// The one box for a drop that met several failures (each listed in its details).
QString FailedInDropText(int count);

// While a dropped PDF document's pages are counted: "Reading <name>".
QString ReadingDocumentText(const QString& name);

// A dropped or chosen folder in which no file is a picture the intake accepts.
QString NoPicturesInFolderText(const QString& folder);

// A dropped or chosen folder whose files cannot be listed, with the system's reason.
QString FolderNotListedText(const QString& folder, const QString& reason);

// A pasted picture that could not be kept: the folder for pasted pictures could not be
// made, could not be given a private folder (with Qt's reason), or the picture could not
// be written to `path`.
QString PasteFolderFailureText(const QString& folder);
QString PasteKeepFailureText(const QString& reason);
QString PasteWriteFailureText(const QString& path);

// The file dialog's filter for the accepted pictures, `patterns` such as "*.jpg *.png".
QString PicturesFilterText(const QString& patterns);

// The tile's delete button and menu entries; the same words name the changes in the
// history.
QString DeleteText();
QString TurnLeftText();
// The large view of a page: its buttons, its title and which page it shows.
QString ViewLargeText();
QString LargeViewPreviousText();
QString LargeViewNextText();
QString LargeViewDeleteText();
QString LargeViewZoomInText();
QString LargeViewZoomOutText();
QString LargeViewFitText();
QString LargeViewTitleText(const QString& name);
QString LargeViewPageText(int page, int count);
QString TurnRightText();
QString MoveToFirstText();
QString MoveToLastText();

// The names of the other changes that can be undone.
QString MoveText();
QString ClearAllText();
QString AddPicturesText(int count);

// The page count in the window: "12 pages"; empty for none.
QString PageCountText(int count);

// What a tile tells of its page when the pointer rests on it: the file's name, its
// folder and the picture's size, then the page it makes: a sheet of `paper` (A4 or
// Letter) in millimetres, or the picture's own size.
QString PictureTipText(const QString& name, const QString& folder, int width, int height);
// A paper's name as the "Page size" choice and the tiles' tips show it.
QString PaperNameText(Paper paper);
QString SheetTipText(Paper paper, bool landscape, int widthMm, int heightMm);
QString OwnSizeSheetTipText();

// The mark on the tile of a picture that could not be read, and its tip with the reason.
QString LeftOutText();
QString LeftOutTipText(const QString& name, const QString& reason);

// A dropped PDF document that does not open: the password typed does not open it, or it
// cannot be read at all.
QString WrongPasswordText(const QString& name);
QString PdfUnreadableText(const QString& name);
// A PDF document of more pages than the window takes (`largest`).
QString TooManyPdfPagesText(const QString& name, int largest);

// The menu item that makes a page of each picture of a file of several.
QString SplitIntoPagesText();

// On the tile of a file of several pictures while it is whole: "3 pages".
QString PagesInFileText(int pages);

// In a tile's tip, one picture of a file of several: "scan.tif, page 3 of 12".
QString PageOfFileTipText(const QString& name, int page, int pages);
