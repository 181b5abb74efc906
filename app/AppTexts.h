#pragma once

#include <QByteArray>
#include <QString>

// What the command line tells the user, in the user's language once the translations
// are loaded (see Translations.h).

// The text of --help.
QString UsageText();

// A command line that cannot be carried out: the reason, then where to read more.
QString UsageErrorText(const QString& reason);

// The reasons for a usage error.
QString PaperNeedsNameText();
QString PasswordNeedsValueText();
QString UnknownPaperText(const QByteArray& name);
QString MarginNeedsValueText();
QString BadMarginText(const QByteArray& value);
QString OrientationNeedsNameText();
QString UnknownOrientationText(const QByteArray& name);
QString TextNeedsLanguageText();
QString OutputNeedsNameText(const QByteArray& option);
QString EmptyOutputNameText();

// The output's name says no format the program writes (no extension, or an unknown one).
QString NoWrittenFormatText(const QByteArray& output);
QString OneOutputOnlyText();
QString UnknownOptionText(const QByteArray& option);
QString NoPicturesGivenText();

// An option the window's start leaves to Qt and Qt did not take.
QString UnknownOptionIgnoredText(const QByteArray& option);

// A line of standard error, "folivane: <text>".
QString ConsoleLineText(const QString& text);

// Why the window did not open.
QString NoDisplayText();

// A save without a window that ended with an exception, with its text or none.
QString SaveEndedText(const QString& what);

// A name given to the save without a window whose extension the intake refuses.
QString RefusedNameText(const QByteArray& path);
