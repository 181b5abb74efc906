#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <string>

// What reading pictures tells the user, in the user's language.

// A picture the library refused without a text of its own.
QString UnreadablePictureText(const QByteArray& path);

// Which file, and that it is no picture file because it is not a regular file.
QString NotRegularFileText(const QByteArray& path);

// Which file, and that it is a folder.
QString FolderText(const QByteArray& path);

// Which file, and the system's reason (an errno value) why it cannot be opened.
QString CannotOpenText(const QByteArray& path, int error);

// Which file, and that it is no EMF drawing, as its name says.
QString NotEmfText(const QByteArray& path);

// Which picture, its size, and that it is larger than the library may decode.
QString TooLargeText(const QByteArray& path, QSize size);

// What to tell the user when the work on the picture at path ended unexpectedly (an
// exception, with its text `what`, possibly empty) rather than with a failure the
// library reported: which picture, and what little is known.
QString UnexpectedFailureText(const QByteArray& path, const std::string& what);

// Which file, and that it is not a picture of the kind its name says (`kind`: "PNG").
QString NotOfItsKindText(const QByteArray& path, const QString& kind);

// Which file, and that it is damaged beyond reading.
QString DamagedFileText(const QByteArray& path);

// Which file, and that it was read in part: the page shows what could be read of it.
QString DamagedPictureText(const QByteArray& path);

// Which file, and that it holds no picture at all.
QString NoPicturesText(const QByteArray& path);

// Which file, and that it is coded in a way the program's libraries cannot decode.
QString UnsupportedPictureText(const QByteArray& path);

// Which file, and that its samples are of 12 bits, which the program cannot read.
QString TwelveBitsText(const QByteArray& path);

// Which file, and that it is empty.
QString EmptyFileText(const QByteArray& path);
// Which file, and that it holds more pictures (pages, frames) than `most`, more than
// the program reads from one file.
QString TooManyPicturesText(const QByteArray& path, int most);

// Which file, and that it is damaged: a part of it claims more bytes than the file has.
QString PartBeyondFileText(const QByteArray& path);

// Which file, and that its compressed text or colour profile inflates to more than
// `megabytes`, more than a picture carries.
QString TooMuchInflatedDataText(const QByteArray& path, int megabytes);

// Which file, and that reading it took far longer than a picture needs, so that it was
// given up.
QString TookTooLongText(const QByteArray& path);

// When the imaging library met an error it cannot go on from (memory it could not get)
// and the program ends at once: nothing was saved, what stood there is as it was.
QString LibraryCouldNotGoOnText();
