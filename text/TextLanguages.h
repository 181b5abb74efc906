#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The languages text is read in, as Tesseract names its language packs ("eng", "deu",
// "chi_sim"), and where their packs are installed.

// The folder holding the packs: the one TESSDATA_PREFIX names where it is set (or its
// "tessdata" folder), else Debian's.
QString LanguagePackFolder();

// The languages whose packs are installed, in name order (orientation detection's own
// pack left out).
QStringList InstalledLanguages();

// Whether orientation detection's pack (Debian tesseract-ocr-osd) is installed.
bool OrientationPackInstalled();

// "eng+deu" as its languages, in order; empty when any is not a name a pack can have.
QStringList LanguagesNamed(const QString& names);

// The Debian package that installs a language's pack: "tesseract-ocr-chi-sim".
QString DebianPackageOf(const QString& language);

// Of `languages`, those whose pack is not installed.
QStringList MissingLanguages(const QStringList& languages);

// The language of `locale` where its pack is installed, else English.
QString DefaultLanguage(const QLocale& locale = QLocale());
