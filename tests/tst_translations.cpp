// The translations: complete for every text of the code, and spoken by the real window
// and the real command line in the user's language, as LANGUAGE chooses it.
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "StartUp.h"
#include "WindowTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QXmlStreamReader>

#include <cstdio>

using Texts = QHash<QString, QString>;

namespace {

// In the child: what the main window shows, one "name<TAB>text" line each, with the
// texts of a real error box from dropping a file of a type the intake refuses.
void ReportWindow()
{
    QTextStream out(stdout);
    const auto line = [&out](const char* name, QString text) {
        // A text of several lines must stay on one line of output, because Lines takes a line
        // break as the end of an entry. The parameter is taken by value, since replace changes the
        // string in place.
        out << name << '\t' << text.replace(u'\n', QStringLiteral("\\n")) << '\n';
    };
    MainWindow* window = TheMainWindow;
    for (const char* name : {"ButtonSaveAsPdf", "ButtonExit", "ButtonClearAll", "ButtonHelp"})
        line(name, window->findChild<QPushButton*>(QString::fromLatin1(name))->text());
    for (const char* name : {"LabelDropHint", "LabelPageSize", "LabelMoreFrom", "LabelUserGuide"})
        line(name, window->findChild<QLabel*>(QString::fromLatin1(name))->text());
    line("ComboPageSize", window->findChild<QComboBox*>(QStringLiteral("ComboPageSize"))->itemText(0));
    // One and three ask for the singular and the plural form.
    line("DiscardOne", DiscardPagesText(1));
    line("DiscardThree", DiscardPagesText(3));
    int seen = 0;
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] {
            // No file of that name is made here; the box that the tests expect is about its type.
            window->WMDropFiles({QFile::encodeName(QDir::temp().filePath(QStringLiteral("notes.txt")))});
            // The box may come up after WMDropFiles has returned. qWait keeps the event loop
            // running meanwhile, and the deadline ends the wait after 20 seconds if no box comes.
            const QDeadlineTimer deadline(20000);
            while (seen == 0 && !deadline.hasExpired())
                QTest::qWait(10);
        },
        [&](const SeenModal&) { ++seen; });
    // Without a box these three lines are left out, and the parent then reports the expected box
    // texts as not shown.
    if (!boxes.isEmpty()) {
        line("BoxCaption", boxes[0].caption);
        line("BoxText", boxes[0].text);
        line("BoxButton", boxes[0].buttons.value(0));
    }
    out.flush();
}

// The child's lines, by name.
QHash<QString, QString> Lines(const QByteArray& output)
{
    QHash<QString, QString> lines;
    for (const QString& text : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
        // Split at the first tab, so further tabs stay in the text. A line with no tab gives -1,
        // and left and mid then both return the whole line, which becomes its own name.
        const qsizetype tab = text.indexOf(u'\t');
        lines.insert(text.left(tab), text.mid(tab + 1));
    }
    return lines;
}

QProcessEnvironment WithLanguage(const QString& language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), language);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // LC_ALL and LC_MESSAGES outrank LANG, so a value set by whoever runs the test would otherwise
    // reach the child and could change its language.
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    // Lets the child open its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// One message of a .ts file.
struct Message {
    QString context;
    QString source;
    QString type; // the translation's type attribute: empty when finished
    // Set when the text depends on a count; forms then holds one entry for each plural form,
    // otherwise a single one.
    bool numerus = false;
    QStringList forms; // the translation, or its plural forms
};

// Reads the messages one after the other. The file names a context once, ahead of its messages, so
// the last name read is carried into each message. On failure *error is set: a file that cannot be
// opened gives an empty list, broken XML the messages read until then. On success *error is left
// untouched, so the caller passes an empty string.
QList<Message> ReadTs(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Attributes belong to the element the reader stands on, so numerus is read before
            // moving on to the children.
            Message message{context, {}, {}, xml.attributes().value(QStringLiteral("numerus")) == u"yes", {}};
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    message.type = xml.attributes().value(QStringLiteral("type")).toString();
                    if (message.numerus) {
                        // A plural translation has a child element for each form; a simple one is
                        // the text itself.
                        while (xml.readNextStartElement())
                            message.forms << xml.readElementText();
                    } else {
                        message.forms << xml.readElementText();
                    }
                } else {
                    // Other children, such as comments, must be read to their end:
                    // readNextStartElement returns false at an end tag, so the loop would
                    // otherwise stop at theirs and lose the rest of the message.
                    xml.skipCurrentElement();
                }
            }
            messages << message;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Gives a set, so a translation may put %2 before %1 or repeat one; the comparison fails if one is
// dropped or added.
QSet<QString> Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[1-9n]"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

QString TsPath(const QString& language)
{
    return QStringLiteral(FOLIVANE_SOURCE_DIR "/translations/folivane_%1.ts").arg(language);
}

} // namespace

// Looks at the translations from four sides: the .ts files are complete, lupdate finds nothing to
// change in them, and the window and the command line show the expected texts. The last two run in
// child processes, because the language is chosen through the child's environment; WithLanguage
// prepares it.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void translationsHoldEveryTextOfTheCode();
    void windowSpeaksTheLanguage_data();
    void windowSpeaksTheLanguage();
    void commandLineSpeaksTheLanguage_data();
    void commandLineSpeaksTheLanguage();
};

void TestTranslations::everyTextIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
}

void TestTranslations::everyTextIsTranslated()
{
    QFETCH(QString, language);
    QString error;
    const QList<Message> messages = ReadTs(TsPath(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The window's forms and the layers' text files all reach the translation.
    QSet<QString> contexts;
    for (const Message& message : messages)
        contexts.insert(message.context);
    for (const char* context :
         {"MainWindow", "HelpWindow", "AppTexts", "WindowTexts", "IntakeTexts", "ExportTexts",
          "PlatformTexts", "ReadingTexts", "PdfTexts", "FileWritingTexts"})
        QVERIFY2(contexts.contains(QString::fromLatin1(context)), context);
    for (const Message& message : messages) {
        const QString where = message.context + QStringLiteral(": ") + message.source;
        // The .ts format marks a translation as unfinished, vanished or obsolete in this
        // attribute; a finished one has none.
        QVERIFY2(message.type.isEmpty(), qPrintable(message.type + u' ' + where));
        // German and French have a singular and a plural.
        QCOMPARE(message.forms.size(), message.numerus ? 2 : 1);
        for (const QString& form : message.forms) {
            QVERIFY2(!form.trimmed().isEmpty(), qPrintable(where));
            // Words that are the same in each language: paper names, a unit, a few menu words.
            static const QSet<QString> same = {"A4",    "A5",     "A3",          "Downloads",
                                               "%1 mm", "Layout", "Orientation", "Portrait"};
            QVERIFY2(form != message.source || same.contains(message.source),
                     qPrintable(QStringLiteral("left in English: ") + where));
            // For "%1 mm" both sides give {%1}. A lost placeholder would leave its value out of
            // the text shown; for a plural text both forms are checked.
            QCOMPARE(Placeholders(form), Placeholders(message.source));
        }
    }
}

void TestTranslations::translationsHoldEveryTextOfTheCode()
{
    // lupdate run over the code into copies of the files changes nothing: no text of
    // the code is missing from them, none that the code dropped is left.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Without locations, code that merely moved makes no difference; with -no-obsolete, texts that
    // have left the code are dropped instead of marked.
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                          QStringLiteral("-no-obsolete")};
    // lupdate takes the names after -ts as the files to update, so the source folders come first
    // and the copies are added last.
    arguments << QStringLiteral(FOLIVANE_TEXT_FOLDERS).split(u';') << QStringLiteral("-ts");
    for (const QString& language : {QStringLiteral("de"), QStringLiteral("fr")}) {
        const QString copy = folder.filePath(QFileInfo(TsPath(language)).fileName());
        QVERIFY(QFile::copy(TsPath(language), copy));
        // QFile::copy takes over the permissions, and lupdate must be able to write even if the
        // source tree is read-only.
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        arguments << copy;
    }
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(FOLIVANE_SOURCE_DIR));
    lupdate.start(QStringLiteral(FOLIVANE_LUPDATE), arguments);
    // False also when lupdate could not be started, so the exit code is looked at after a real
    // run.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    for (const QString& language : {QStringLiteral("de"), QStringLiteral("fr")}) {
        QFile committed(TsPath(language));
        QFile updated(folder.filePath(QFileInfo(TsPath(language)).fileName()));
        QVERIFY(committed.open(QIODevice::ReadOnly) && updated.open(QIODevice::ReadOnly));
        const QStringList before = QString::fromUtf8(committed.readAll()).split(u'\n');
        const QStringList after = QString::fromUtf8(updated.readAll()).split(u'\n');
        // The first differing line says which text.
        for (int i = 0; i < std::min(before.size(), after.size()); ++i)
            QCOMPARE(after[i], before[i]);
        // The loop ends with the shorter file; lines added or lost at the end show here.
        QCOMPARE(after.size(), before.size());
    }
}

void TestTranslations::windowSpeaksTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Texts>("expected");
    // Names left out of a row are not compared, so a row lists just the texts it is about.
    QTest::newRow("German") << "de"
                            << Texts{{"ButtonSaveAsPdf", "Als PDF speichern"},
                                     {"ButtonExit", "Beenden"},
                                     {"ButtonClearAll", "Alle entfernen"},
                                     {"ButtonHelp", "Hilfe"},
                                     {"LabelPageSize", "Seitengröße:"},
                                     {"LabelDropHint", "Bilder hierher ziehen"},
                                     {"ComboPageSize", "Bildgröße"},
                                     {"DiscardOne", "1 ungespeicherte Seite verwerfen?"},
                                     {"DiscardThree", "3 ungespeicherte Seiten verwerfen?"},
                                     {"BoxCaption", "Fehler"},
                                     {"BoxText", "Ungültiger Dateityp"},
                                     {"BoxButton", "OK"}};
    // LANGUAGE is a list in order of preference, separated by colons. The entry de_DE has to find
    // the translation named de.
    QTest::newRow("German of Germany, English after it")
        << "de_DE:en" << Texts{{"ButtonSaveAsPdf", "Als PDF speichern"}, {"BoxCaption", "Fehler"}};
    QTest::newRow("French") << "fr"
                            << Texts{{"ButtonSaveAsPdf", "Enregistrer en PDF"},
                                     {"ButtonExit", "Quitter"},
                                     {"ButtonClearAll", "Tout retirer"},
                                     {"ButtonHelp", "Aide"},
                                     {"LabelPageSize", "Taille de page\u00a0:"},
                                     {"LabelMoreFrom", "Autour de Folivane\u00a0:"},
                                     {"LabelUserGuide", "Mode d'emploi"},
                                     {"LabelDropHint", "Déposez les images ici"},
                                     {"DiscardOne", "Abandonner 1 page non enregistrée\u00a0?"},
                                     {"DiscardThree", "Abandonner 3 pages non enregistrées\u00a0?"},
                                     {"BoxCaption", "Erreur"},
                                     {"BoxText", "Type de fichier non valide"}};
    // English first: the program's own texts, though German follows.
    QTest::newRow("English before German") << "en_GB:de"
                                           << Texts{{"ButtonSaveAsPdf", "Save as PDF"},
                                                    {"ButtonClearAll", "Clear all"},
                                                    {"DiscardOne", "Discard the 1 page?"},
                                                    {"DiscardThree", "Discard the 3 pages?"},
                                                    {"BoxCaption", "Error"},
                                                    {"BoxText", "Invalid file type"}};
    // No translation matches, so the program's own English texts must remain.
    QTest::newRow("a language without a translation")
        << "sw" << Texts{{"ButtonSaveAsPdf", "Save as PDF"}, {"BoxCaption", "Error"}};
}

void TestTranslations::windowSpeaksTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(Texts, expected);
    QProcess child;
    child.setProcessEnvironment(WithLanguage(language));
    // The child is this same executable; the argument sends main to the branch that shows the
    // window and reports it.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("window")});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    const QHash<QString, QString> shown = Lines(child.readAllStandardOutput());
    // The default given to value() tells a name that was not reported from a text that is empty.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(shown.value(it.key(), QStringLiteral("(not shown: %1)").arg(it.key())), it.value());
}

void TestTranslations::commandLineSpeaksTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines"); // standard error's, or output's for --help
    QTest::newRow("German: a missing picture")
        << "de" << QStringList{"-o", "out.pdf", "missing.jpg"} << 2
        << QStringList{"folivane: \"missing.jpg\" konnte nicht geöffnet werden: ",
                       "folivane: Es gibt keine Bilder zum Speichern."};
    QTest::newRow("German: a refused name") << "de" << QStringList{"-o", "out.pdf", "notes.txt"} << 2
                                            << QStringList{"folivane: notes.txt: Ungültiger Dateityp"};
    QTest::newRow("German: a usage error")
        << "de" << QStringList{"--bogus", "-o", "out.pdf", "a.jpg"} << 2
        << QStringList{"folivane: unbekannte Option --bogus", "Weitere Informationen mit „folivane --help“."};
    // Just the first line of the help is given; the lines after it are not compared.
    QTest::newRow("German: the help")
        << "de" << QStringList{"--help"} << 0 << QStringList{"Aufruf: folivane [DATEI...]"};
    QTest::newRow("French: a missing picture")
        << "fr" << QStringList{"-o", "out.pdf", "missing.jpg"} << 2
        << QStringList{"folivane: Impossible d'ouvrir \"missing.jpg\"\u00a0: ",
                       "folivane: Il n'y a aucune image à enregistrer."};
    QTest::newRow("English: a missing picture") << "en" << QStringList{"-o", "out.pdf", "missing.jpg"} << 2
                                                << QStringList{"folivane: Could not open \"missing.jpg\": ",
                                                               "folivane: There are no pictures to save."};
}

void TestTranslations::commandLineSpeaksTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess program;
    // A new, empty folder, so missing.jpg is certain to be missing, and a relative out.pdf would
    // land there and not in the source tree.
    program.setWorkingDirectory(folder.path());
    program.setProcessEnvironment(WithLanguage(language));
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitCode(), status);
    const QByteArray told = status == 0 ? program.readAllStandardOutput() : program.readAllStandardError();
    // Empty lines are kept, so the index of a line stays its place in the output.
    const QStringList toldLines = QString::fromUtf8(told).split(u'\n');
    // Must come before the loop, which indexes toldLines up to the number of expected lines.
    QVERIFY2(toldLines.size() >= lines.size(), told.constData());
    // Each expected line starts the line told there; the system's own reason may follow.
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(toldLines[i].startsWith(lines[i]),
                 qPrintable(toldLines[i] + QStringLiteral(" / ") + lines[i]));
}

int main(int argc, char** argv)
{
    // The executable has two roles: started with "window" it is the child of
    // windowSpeaksTheLanguage, otherwise it runs the tests.
    if (argc > 1 && qstrcmp(argv[1], "window") == 0) {
        return RunProgram(argc, argv, [] {
            CreateWindows();
            // The zero timer fires once the event loop runs. That matters for quit(), which has no
            // effect before the loop has started, so a direct call here could leave the child
            // running until the parent's wait ends.
            QTimer::singleShot(0, [] {
                ReportWindow();
                QCoreApplication::quit();
            });
        });
    }
    QCoreApplication application(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
