#pragma once

class QCoreApplication;

// Installs the program's translation for the user's first language that has one (the
// languages as QLocale::system() lists them, which honours LANGUAGE), with Qt's own for
// its dialogs' buttons, both owned by `application`. English, or a language without
// a translation, leaves the program's own texts.
void LoadTranslations(QCoreApplication& application);
