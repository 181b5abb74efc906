#include "CommandLine.h"
#include "HeadlessSave.h"
#include "StartUp.h"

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
        return SaveWithoutWindow(argc, argv, line.output, line.files, line.paper);
    } catch (const std::exception& exception) {
        Print(stderr, QStringLiteral("folivane: %1\n").arg(QString::fromLocal8Bit(exception.what())));
    } catch (...) {
        Print(stderr, QStringLiteral("folivane: the save ended unexpectedly\n"));
    }
    return 2;
}

// The window's files, read once Qt has taken its own options from the arguments.
QList<QByteArray> WindowFiles(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    for (const QByteArray& option : line.unknownOptions)
        Print(stderr,
              QStringLiteral("folivane: unknown option %1 ignored\n").arg(QString::fromLocal8Bit(option)));
    return AbsolutePaths(line.files);
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    switch (line.mode) {
    case CommandLine::Mode::Help:
        Print(stdout, UsageText());
        return 0;
    case CommandLine::Mode::Version:
        Print(stdout, VersionText());
        return 0;
    case CommandLine::Mode::UsageError:
        Print(stderr, QStringLiteral("folivane: %1\nTry \"folivane --help\".\n").arg(line.error));
        return 2;
    case CommandLine::Mode::Save:
        return SaveOrExplain(argc, argv, line);
    case CommandLine::Mode::Window:
        break;
    }
    // Qt would abort, telling the user to reinstall.
    if (!HasGraphicalDisplay(ArgumentsOf(argc, argv), QProcessEnvironment::systemEnvironment())) {
        Print(stderr, QStringLiteral("folivane: %1\n").arg(NoDisplayText()));
        return 2;
    }
    return RunProgram(argc, argv, [&argc, argv] { CreateWindowsWith(WindowFiles(argc, argv)); });
}
