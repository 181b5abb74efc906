#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a save tells the user, in the export's words and the user's language; the window
// and the command line show them as they stand. Paths are file-system bytes.

// When there is nothing to save.
QString NoPicturesToSaveText();

// "Saving page <slot + 1> of <count>", or "Writing the document" after the last.
QString SavingText(int slot, int count);

// The question before a save replaces files of the user's that the file dialog did not
// ask about: "<name> already exists. Do you want to replace it?", or for several
// "<n> of the files to be written already exist, such as <first name>. Do you want to
// replace them?"; and the caption of its box.
QString ReplaceQuestionText(const QList<QByteArray>& existing);
QString ReplaceQuestionCaption();

// When no folder for the pages can be made in `folder`.
QString PageFolderFailureText(const QString& folder, const QString& reason);

// When the pages of the picture at `source` could not be written to `part`, a file in
// a page folder: which picture, which folder, and why.
QString PageWriteFailureText(const QByteArray& source, const QByteArray& part, const QString& reason);

// When one page of a file of several could not be read and the others went in:
// "Page <page + 1> of <file> was left out: <why>".
QString PageLeftOutText(const QByteArray& source, int page, const QString& why);

// The one box for a save that met several failures (each listed in its details).
QString FailedInSaveText(int count);

// After a save that left pictures out: "Pages saved to album.pdf: 5. Left out: gone.jpg",
// counting the pages written (a file may give several), the pictures left out named as
// files, in page order.
QString LeftOutSummaryText(int pages, const QByteArray& target, const QList<QByteArray>& leftOut);

// Why a picture that was read whole is not in the document after all: its file
// changed (written again, replaced or removed) before its data went in.
QString ChangedWhileSavingText(const QByteArray& source);

// Why a file was not written: one of the user's that nobody agreed to replace.
QString FileExistsText();

// Why a multi-page TIFF was not written: it could not be begun, the save was cancelled
// while writing, a strip or a page of it failed, it could not be ended.
QString TiffNotBegunText();
QString WritingStoppedText();
QString TiffStripFailedText();
QString TiffPageFailedText();
QString TiffNotEndedText();

// A decoded picture whose pixels the imaging library did not give.
QString PixelsNotHandedOutText();
