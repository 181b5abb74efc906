/*
 * Finds the Tesseract language packs on the machine by looking for .traineddata files in one
 * folder, and turns locales and joined names into pack names. Nothing found on disk is cached: the
 * folder is worked out and looked into afresh at each question, so a pack added meanwhile is seen
 * at the next call. The orientation pack "osd" lies in the same folder but is no language, so the
 * listing omits it and the parsing refuses it.
 */
#include "TextLanguages.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cstdlib>

namespace {

const char kPackSuffix[] = ".traineddata";

bool HoldsPacks(const QString& folder)
{
    // QDir takes an empty name for the current directory, whose files would then count.
    return !folder.isEmpty()
           && !QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files).isEmpty();
}

bool Installed(const QString& language)
{
    return QFileInfo(QDir(LanguagePackFolder()).filePath(language + QLatin1String(kPackSuffix))).isFile();
}

} // namespace

QString LanguagePackFolder()
{
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) {
        const QString folder = QFile::decodeName(prefix);
        const QString inner = QDir(folder).filePath(QStringLiteral("tessdata"));
        // With TESSDATA_PREFIX=/opt/ocr, /opt/ocr/tessdata wins if it holds at least one pack;
        // otherwise /opt/ocr is returned, even if it holds none.
        return HoldsPacks(inner) ? inner : folder;
    }
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

QStringList InstalledLanguages()
{
    QStringList languages;
    for (const QString& name :
         QDir(LanguagePackFolder()).entryList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name)) {
        // sizeof counts the closing zero byte: 13 - 1 = 12 characters go, and "eng.traineddata"
        // leaves "eng".
        const QString language = name.chopped(int(sizeof kPackSuffix) - 1);
        if (language != QLatin1String("osd"))
            languages.append(language);
    }
    return languages;
}

bool OrientationPackInstalled()
{
    return Installed(QStringLiteral("osd"));
}

QStringList LanguagesNamed(const QString& names)
{
    // An empty piece does not match either, so "eng+" gives an empty list, not just "eng".
    static const QRegularExpression packName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{1,30}$"));
    const QStringList languages = names.split(QLatin1Char('+'));
    for (const QString& language : languages) {
        if (!packName.match(language).hasMatch() || language == QLatin1String("osd"))
            return {};
    }
    return languages;
}

QString DebianPackageOf(const QString& language)
{
    // Debian package names allow neither capitals nor underscores.
    return QStringLiteral("tesseract-ocr-") + language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QStringList MissingLanguages(const QStringList& languages)
{
    QStringList missing;
    for (const QString& language : languages) {
        if (!Installed(language))
            missing.append(language);
    }
    return missing;
}

QString DefaultLanguage(const QLocale& locale)
{
    // The languages of QLocale that Tesseract's packs name otherwise than by ISO 639-2/T.
    static const QHash<QLocale::Language, QString> packs{
        {QLocale::English, QStringLiteral("eng")},         {QLocale::German, QStringLiteral("deu")},
        {QLocale::French, QStringLiteral("fra")},          {QLocale::Spanish, QStringLiteral("spa")},
        {QLocale::Italian, QStringLiteral("ita")},         {QLocale::Dutch, QStringLiteral("nld")},
        {QLocale::Portuguese, QStringLiteral("por")},      {QLocale::Polish, QStringLiteral("pol")},
        {QLocale::Swedish, QStringLiteral("swe")},         {QLocale::Danish, QStringLiteral("dan")},
        {QLocale::Finnish, QStringLiteral("fin")},         {QLocale::Czech, QStringLiteral("ces")},
        {QLocale::Russian, QStringLiteral("rus")},         {QLocale::Greek, QStringLiteral("ell")},
        {QLocale::Turkish, QStringLiteral("tur")},         {QLocale::Hungarian, QStringLiteral("hun")},
        {QLocale::NorwegianBokmal, QStringLiteral("nor")},
    };
    const QString language = packs.value(locale.language());
    // A locale outside the table gives an empty name and so ends at "eng", which is returned
    // without a look whether its pack is there.
    return !language.isEmpty() && Installed(language) ? language : QStringLiteral("eng");
}
