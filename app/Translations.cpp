#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool Install(QCoreApplication& application, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

void LoadTranslations(QCoreApplication& application)
{
    for (QString language : QLocale::system().uiLanguages()) {
        language.replace(u'-', u'_');
        // The texts are written in English: a user who puts it before another language
        // gets them as they are.
        if (language == u"C" || language.startsWith(u"en"))
            return;
        // load() tries "de_DE", then "de"; the bare "folivane" is never there.
        if (Install(application, QStringLiteral("folivane_") + language,
                    QStringLiteral(":/folivane/translations"))) {
            Install(application, QStringLiteral("qtbase_") + language,
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            return;
        }
    }
}
