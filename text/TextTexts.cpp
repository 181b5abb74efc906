/*
 * Builds the user-visible sentences about reading the text of pages, as plain strings without
 * keeping any state. Each sentence is looked up whole under the "TextTexts" context and filled in
 * only afterwards, so a translation may move its placeholders.
 */
#include "TextTexts.h"

#include "TextLanguages.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Paths stay raw bytes until here, where each is decoded by the system's file name encoding for
// display.
QString Names(const QList<QByteArray>& paths)
{
    QStringList names;
    for (const QByteArray& path : paths)
        names.append(QFile::decodeName(path));
    return names.join(QStringLiteral(", "));
}

} // namespace

QString MissingLanguagePacksText(const QStringList& languages)
{
    QStringList packages;
    for (const QString& language : languages)
        packages.append(DebianPackageOf(language));
    // Both values go into one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    return QCoreApplication::translate("TextTexts",
                                       "The text of the pages cannot be read in %1: no language pack is "
                                       "installed for it. Install the package %2. The pages are saved "
                                       "without that text.")
        .arg(languages.join(QStringLiteral(", ")), packages.join(QLatin1Char(' ')));
}

QString NotALanguageText(const QString& names)
{
    return QCoreApplication::translate("TextTexts",
                                       "\"%1\" names no language for text: give languages as eng, deu or "
                                       "fra, several joined by +, such as eng+deu.")
        .arg(names);
}

QString ReadingTextText(int page, int count)
{
    // The page is printed as given: an index counted from zero would show as page 0.
    return QCoreApplication::translate("TextTexts", "Reading the text of page %1 of %2").arg(page).arg(count);
}

QString TextNotReadText(const QList<QByteArray>& timedOut, int seconds, const QList<QByteArray>& failed)
{
    // Each non-empty list adds its sentence, and the closing one always follows: with only b.png
    // in `failed`, two sentences result.
    QStringList parts;
    if (!timedOut.isEmpty())
        parts.append(
            QCoreApplication::translate("TextTexts", "The text of %1 could not be read within %2 seconds.")
                .arg(Names(timedOut))
                .arg(seconds));
    if (!failed.isEmpty())
        parts.append(
            QCoreApplication::translate("TextTexts", "The text of %1 could not be read.").arg(Names(failed)));
    parts.append(QCoreApplication::translate("TextTexts", "Those pages are saved as pictures without text."));
    return parts.join(QLatin1Char(' '));
}
