/*
 * Turns the raw arguments into a CommandLine and answers, before Qt starts, whether a window could
 * open. ParseCommandLine walks the arguments once; TakeOption and its helpers read each option and
 * move the shared index past a value they use, and what they don't know is collected for Qt.
 * Problems are noted in line.error while the walk goes on, and Settle picks the mode at the end,
 * when all options and files are known. Arguments stay bytes throughout, so a file name in any
 * encoding survives.
 */
#include "CommandLine.h"

#include "AppTexts.h"
#include "TextLanguages.h"
#include "TextTexts.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A lone "-" and an empty argument count as file names. "--" would pass this test, so
// ParseCommandLine checks for it first.
bool IsOption(const QByteArray& argument)
{
    return argument.size() > 1 && argument.startsWith('-');
}

// The value of "--name VALUE" or "--name=VALUE"; nothing (and the error set) when the
// value is missing, nothing for another option.
std::optional<QByteArray> ValueOf(const QByteArray& option, CommandLine& line, const QByteArray& argument,
                                  const QList<QByteArray>& arguments, int& index, const QString& missing)
{
    if (argument == option) {
        if (index + 1 >= arguments.size()) {
            line.error = missing;
            // An empty value, not nullopt: the caller must still claim the option, or it would
            // also land among the unknown ones.
            return QByteArray();
        }
        // Moving the caller's index keeps the value from being read again as a file or option. The
        // next word is taken whatever it looks like: "--margin -5" yields "-5", which the range
        // check then refuses.
        return arguments[++index];
    }
    if (argument.startsWith(option + '='))
        return argument.mid(option.size() + 1);
    return std::nullopt;
}

// --paper, --margin, --orientation and --no-enlarge; false for any other option.
bool TakeLayout(CommandLine& line, const QByteArray& argument, const QList<QByteArray>& arguments, int& index)
{
    if (argument == "--no-enlarge") {
        line.layout.enlarge = false;
        return true;
    }
    // A repeated option replaces the earlier choice, but an error once noted stays. The check for
    // an empty error keeps the "needs a value" text from being replaced by the "unknown" one.
    if (const auto name = ValueOf("--paper", line, argument, arguments, index, PaperNeedsNameText())) {
        if (const std::optional<Paper> paper = PaperNamed(*name))
            line.layout.paper = *paper;
        else if (line.error.isEmpty())
            line.error = UnknownPaperText(*name);
        return true;
    }
    if (const auto value = ValueOf("--margin", line, argument, arguments, index, MarginNeedsValueText())) {
        bool number = false;
        const double millimetres = value->toDouble(&number);
        if (number && millimetres >= 0 && millimetres <= kLargestMarginMm)
            line.layout.marginMm = millimetres;
        else if (line.error.isEmpty())
            line.error = BadMarginText(*value);
        return true;
    }
    if (const auto name = ValueOf("--orientation", line, argument, arguments, index,
                                  OrientationNeedsNameText())) {
        if (const std::optional<SheetOrientation> orientation = SheetOrientationNamed(*name))
            line.layout.orientation = *orientation;
        else if (line.error.isEmpty())
            line.error = UnknownOrientationText(*name);
        return true;
    }
    return false;
}

void TakeText(CommandLine& line, const QByteArray& argument, const QList<QByteArray>& arguments, int& index)
{
    QByteArray names;
    if (argument == "--text") {
        if (index + 1 >= arguments.size()) {
            line.error = TextNeedsLanguageText();
            return;
        }
        names = arguments[++index];
    } else {
        // "--text=" is 7 characters long, so "--text=eng+deu" leaves "eng+deu".
        names = argument.mid(7);
    }
    line.textLanguages = LanguagesNamed(QString::fromLocal8Bit(names));
    // An empty list means that no text was asked for, so names that yield no language must become
    // an error or the request would vanish silently.
    if (line.textLanguages.isEmpty())
        line.error = NotALanguageText(QString::fromLocal8Bit(names));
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
        // Help wins over the version in either order.
        if (line.mode != CommandLine::Mode::Help)
            line.mode = CommandLine::Mode::Version;
        return true;
    }
    if (TakeLayout(line, argument, arguments, index))
        return true;
    if (argument == "--password") {
        if (index + 1 >= arguments.size())
            line.error = PasswordNeedsValueText();
        else
            line.password = arguments[++index];
        return true;
    }
    if (argument.startsWith("--password=")) {
        line.password = argument.mid(11);
        return true;
    }
    if (argument == "--text" || argument.startsWith("--text=")) {
        TakeText(line, argument, arguments, index);
        return true;
    }
    QByteArray value;
    if (argument == "-o" || argument == "--output") {
        if (index + 1 >= arguments.size()) {
            line.error = OutputNeedsNameText(argument);
            return true;
        }
        value = arguments[++index];
    } else if (argument.startsWith("--output=")) {
        value = argument.mid(9);
    } else if (argument.startsWith("-o") && !argument.startsWith("--")) {
        // Any other word with one dash and an "o" is read as -oOUT: "-oout.pdf" writes "out.pdf",
        // and "-o=out.pdf" writes "=out.pdf".
        value = argument.mid(2);
    } else {
        return false;
    }
    if (value.isEmpty())
        line.error = EmptyOutputNameText();
    else if (!line.output.isEmpty())
        line.error = OneOutputOnlyText();
    // Stored even after an error, which is harmless since Settle then never chooses Save.
    line.output = value;
    return true;
}

// Ranks the outcomes: help or version first, even beside errors, then a usage error, then a save,
// and otherwise the window. Unknown options are an error only with -o: "-o a.pdf --foo b.png" is
// refused for "--foo", while without -o it is left to Qt.
void Settle(CommandLine& line)
{
    if (line.mode == CommandLine::Mode::Help || line.mode == CommandLine::Mode::Version)
        return;
    if (line.error.isEmpty() && !line.output.isEmpty()) {
        if (!line.unknownOptions.isEmpty())
            line.error = UnknownOptionText(line.unknownOptions.first());
        else if (line.files.isEmpty())
            line.error = NoPicturesGivenText();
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
    // What follows the colon are the plugin's parameters: "offscreen:size=..." is judged as
    // "offscreen".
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
    // The last -platform wins, and one without a word after it is passed over.
    for (int index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index] == "-platform" || arguments[index] == "--platform")
            platforms = arguments[index + 1];
    }
    if (platforms.isEmpty())
        platforms = "xcb;wayland"; // Debian's Qt picks one of the two by the session
    const QList<QByteArray> choices = platforms.split(';');
    // One usable choice is enough. With DISPLAY unset and WAYLAND_DISPLAY set, "xcb;wayland" fails
    // on the first and passes on the second.
    return std::any_of(choices.begin(), choices.end(),
                       [&](const QByteArray& platform) { return PlatformCanStart(platform, environment); });
}

CommandLine ParseCommandLine(const QList<QByteArray>& arguments)
{
    CommandLine line;
    bool options = true;
    for (int index = 0; index < arguments.size(); ++index) {
        const QByteArray& argument = arguments[index];
        // Only the first "--" is dropped; after it "-a.png", or another "--", is a file.
        if (options && argument == "--") {
            options = false;
        } else if (options && IsOption(argument)) {
            if (!TakeOption(line, argument, arguments, index))
                line.unknownOptions.append(argument);
        } else {
            line.files.append(argument);
        }
    }
    // Has to come after the loop, because -o may stand before or after the files.
    Settle(line);
    return line;
}

// Starts at 1 to skip the program's name and copies the bytes, so the list doesn't depend on argv,
// from which QApplication removes the options it takes.
QList<QByteArray> ArgumentsOf(int argc, char** argv)
{
    QList<QByteArray> arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QByteArray(argv[index]));
    return arguments;
}

// getcwd allocates the folder's name itself, hence the free in the pointer. If it fails, relative
// paths stay as given. Paths are joined without tidying: in /home/u, "../a.png" becomes
// "/home/u/../a.png".
QList<QByteArray> AbsolutePaths(const QList<QByteArray>& paths)
{
    // The folder's own bytes: a name that is not UTF-8 stays as it is.
    const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    QList<QByteArray> absolute;
    for (const QByteArray& path : paths)
        absolute.append(path.startsWith('/') || !folder ? path : QByteArray(folder.get()) + '/' + path);
    return absolute;
}

QString VersionText()
{
    // FOLIVANE_VERSION has to be a string literal, since QStringLiteral works on literals at
    // compile time.
    return QStringLiteral("folivane %1\n").arg(QStringLiteral(FOLIVANE_VERSION));
}
