#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What reading the text of pages tells the user, in the user's language.

// The languages whose packs are missing, and the Debian packages that install them;
// the pages are saved without the text of those languages.
QString MissingLanguagePacksText(const QStringList& languages);

// A name given for a language that no pack can have.
QString NotALanguageText(const QString& names);

// "Reading the text of page <page> of <count>".
QString ReadingTextText(int page, int count);

// The pages whose text was not read within the time limit (in seconds), or could not
// be read at all: they keep their pictures, without text.
QString TextNotReadText(const QList<QByteArray>& timedOut, int seconds, const QList<QByteArray>& failed);
