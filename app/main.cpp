#include "AppTexts.h"
#include "CommandLine.h"
#include "HeadlessSave.h"
#include "StartUp.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int SaveOrExplain(int& argc, char** argv, const CommandLine& line)
{
    try {
        return SaveWithoutWindow(argc, argv, line.output, line.files, line.layout.Over(PageLayout()),
                                 line.password, line.textLanguages);
    } catch (const std::exception& exception) {
        Print(stderr, ConsoleLineText(SaveEndedText(QString::fromLocal8Bit(exception.what()))));
    } catch (...) {
        Print(stderr, ConsoleLineText(SaveEndedText({})));
    }
    return 2;
}

// The window's files and layout, read once Qt has taken its own options from the
// arguments.
void CreateWindowsFor(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    for (const QByteArray& option : line.unknownOptions)
        Print(stderr, UnknownOptionIgnoredText(option));
    CreateWindowsWith(AbsolutePaths(line.files), line.layout);
}

// The help or what is wrong with the command line, in the user's language: the
// translations need an application object, and the reasons are told again under it.
int Explain(int& argc, char** argv)
{
    const QList<QByteArray> arguments = ArgumentsOf(argc, argv);
    QCoreApplication application(argc, argv);
    LoadTranslations(application);
    const CommandLine line = ParseCommandLine(arguments);
    if (line.mode == CommandLine::Mode::Help) {
        Print(stdout, UsageText());
        return 0;
    }
    Print(stderr, UsageErrorText(line.error));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    switch (line.mode) {
    case CommandLine::Mode::Help:
    case CommandLine::Mode::UsageError:
        return Explain(argc, argv);
    case CommandLine::Mode::Version:
        Print(stdout, VersionText());
        return 0;
    case CommandLine::Mode::Save:
        return SaveOrExplain(argc, argv, line);
    case CommandLine::Mode::Window:
        break;
    }
    // Qt would abort, telling the user to reinstall.
    if (!HasGraphicalDisplay(ArgumentsOf(argc, argv), QProcessEnvironment::systemEnvironment())) {
        QCoreApplication application(argc, argv);
        LoadTranslations(application);
        Print(stderr, ConsoleLineText(NoDisplayText()));
        return 2;
    }
    return RunProgram(argc, argv, [&argc, argv] { CreateWindowsFor(argc, argv); });
}
