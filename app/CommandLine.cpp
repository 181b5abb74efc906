#include "CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

bool IsOption(const QByteArray& argument)
{
    return argument.size() > 1 && argument.startsWith('-');
}

void TakePaper(CommandLine& line, const QByteArray& argument, const QList<QByteArray>& arguments, int& index)
{
    QByteArray name;
    if (argument == "--paper") {
        if (index + 1 >= arguments.size()) {
            line.error = QStringLiteral("--paper needs a4, letter or picture");
            return;
        }
        name = arguments[++index];
    } else {
        name = argument.mid(8);
    }
    if (const std::optional<Paper> paper = PaperNamed(name))
        line.paper = *paper;
    else
        line.error =
            QStringLiteral("unknown paper %1: a4, letter or picture").arg(QString::fromLocal8Bit(name));
}

// Takes an option of ours, with its value from `next` where it needs one; false for
// an option that is not ours.
bool TakeOption(CommandLine& line, const QByteArray& argument, const QList<QByteArray>& arguments, int& index)
{
    if (argument == "-h" || argument == "--help") {
        line.mode = CommandLine::Mode::Help;
        return true;
    }
    if (argument == "--version") {
        if (line.mode != CommandLine::Mode::Help)
            line.mode = CommandLine::Mode::Version;
        return true;
    }
    if (argument == "--paper" || argument.startsWith("--paper=")) {
        TakePaper(line, argument, arguments, index);
        return true;
    }
    QByteArray value;
    if (argument == "-o" || argument == "--output") {
        if (index + 1 >= arguments.size()) {
            line.error =
                QStringLiteral("%1 needs the name of the file to write").arg(QString::fromLatin1(argument));
            return true;
        }
        value = arguments[++index];
    } else if (argument.startsWith("--output=")) {
        value = argument.mid(9);
    } else if (argument.startsWith("-o") && !argument.startsWith("--")) {
        value = argument.mid(2);
    } else {
        return false;
    }
    if (value.isEmpty())
        line.error = QStringLiteral("the name of the file to write is empty");
    else if (!line.output.isEmpty())
        line.error = QStringLiteral("only one file can be written at a time");
    line.output = value;
    return true;
}

void Settle(CommandLine& line)
{
    if (line.mode == CommandLine::Mode::Help || line.mode == CommandLine::Mode::Version)
        return;
    if (line.error.isEmpty() && !line.output.isEmpty()) {
        if (!line.unknownOptions.isEmpty())
            line.error =
                QStringLiteral("unknown option %1").arg(QString::fromLocal8Bit(line.unknownOptions.first()));
        else if (line.files.isEmpty())
            line.error = QStringLiteral("no pictures to save");
        else
            line.mode = CommandLine::Mode::Save;
    }
    if (!line.error.isEmpty())
        line.mode = CommandLine::Mode::UsageError;
}

// Whether one of Qt's platforms, as QT_QPA_PLATFORM names it ("xcb", "wayland-egl",
// "offscreen:size=...") can start; only the window systems' need a display.
bool PlatformCanStart(const QByteArray& platform, const QProcessEnvironment& environment)
{
    const QByteArray name = platform.split(':').first().trimmed();
    if (name == "xcb")
        return !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    if (name.startsWith("wayland"))
        return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    return !name.isEmpty();
}

} // namespace

bool HasGraphicalDisplay(const QList<QByteArray>& arguments, const QProcessEnvironment& environment)
{
    // Qt's own order: its -platform option (also --platform), then the environment.
    QByteArray platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM")).toLocal8Bit();
    for (int index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index] == "-platform" || arguments[index] == "--platform")
            platforms = arguments[index + 1];
    }
    if (platforms.isEmpty())
        platforms = "xcb;wayland"; // Debian's Qt picks one of the two by the session
    const QList<QByteArray> choices = platforms.split(';');
    return std::any_of(choices.begin(), choices.end(),
                       [&](const QByteArray& platform) { return PlatformCanStart(platform, environment); });
}

CommandLine ParseCommandLine(const QList<QByteArray>& arguments)
{
    CommandLine line;
    bool options = true;
    for (int index = 0; index < arguments.size(); ++index) {
        const QByteArray& argument = arguments[index];
        if (options && argument == "--") {
            options = false;
        } else if (options && IsOption(argument)) {
            if (!TakeOption(line, argument, arguments, index))
                line.unknownOptions.append(argument);
        } else {
            line.files.append(argument);
        }
    }
    Settle(line);
    return line;
}

QList<QByteArray> ArgumentsOf(int argc, char** argv)
{
    QList<QByteArray> arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QByteArray(argv[index]));
    return arguments;
}

QList<QByteArray> AbsolutePaths(const QList<QByteArray>& paths)
{
    // The folder's own bytes: a name that is not UTF-8 stays as it is.
    const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    QList<QByteArray> absolute;
    for (const QByteArray& path : paths)
        absolute.append(path.startsWith('/') || !folder ? path : QByteArray(folder.get()) + '/' + path);
    return absolute;
}

QString UsageText()
{
    return QStringLiteral("Usage: folivane [FILE...]\n"
                          "       folivane -o OUT FILE...\n"
                          "\n"
                          "Turns pictures into one multi-page PDF document.\n"
                          "\n"
                          "Without -o, the window opens with the pictures as its pages, in order.\n"
                          "With -o, the pictures are saved as OUT without any window, in the format its\n"
                          "extension names (\".pdf\": one PDF; a format of one picture per file gives\n"
                          "numbered files beside OUT). An existing OUT is replaced.\n"
                          "\n"
                          "Options:\n"
                          "  -o, --output OUT  save the pictures as OUT, without a window\n"
                          "      --paper NAME  with -o, the paper of the PDF's pages: picture (each\n"
                          "                    picture's own size, the default), a4 or letter (each\n"
                          "                    picture fitted whole and centred, 10 mm from the edges)\n"
                          "  -h, --help        show this text\n"
                          "      --version     show the program's version\n"
                          "\n"
                          "Exit status: 0 when every picture became a page, 1 when some were left out (the\n"
                          "rest is saved), 2 for a usage error or when nothing could be saved.\n");
}

QString VersionText()
{
    return QStringLiteral("folivane %1\n").arg(QStringLiteral(FOLIVANE_VERSION));
}

QString NoDisplayText()
{
    return QStringLiteral("no graphical display; to save without one, use folivane -o OUT FILE...");
}
