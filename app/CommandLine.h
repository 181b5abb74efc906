#pragma once

#include "PaperSize.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What the program was asked to do by its command line:
//   folivane [FILE...]                 the window, with the files as tiles
//   folivane -o OUT FILE...            save without any window (also --output OUT,
//                                      --output=OUT, -oOUT)
//   --paper a4|a5|a3|letter|legal|picture  the paper of the saved PDF's pages (any
//                                      case; also --paper=NAME); without -o, the
//                                      window's choice for this run
//   --margin MM                        the margin on a sheet, 0 to 50 mm (default 10)
//   --orientation auto|portrait|landscape  which way a sheet stands (auto: as the picture)
//   --no-enlarge                       small pictures keep their size on a sheet
//   --password PASSWORD                the password that opens the PDF documents given
//                                      (also --password=PASSWORD); only with -o
//   --text LANG[+LANG...]              the saved PDF's pages searchable, their text
//                                      read in those languages (also --text=LANG);
//                                      only with -o
//   folivane --help | -h | --version
// "--" ends the options. Paths stay the bytes they were given as. Other options are
// left to Qt in the window's case (its -platform, -style, ...), and refused when saving.
struct CommandLine {
    enum class Mode { Window, Save, Help, Version, UsageError };
    Mode mode = Mode::Window;
    QByteArray output;
    LayoutChoices layout; // what the options asked for; the rest as before

    QByteArray password;
    QStringList textLanguages; // empty: no text
    QList<QByteArray> files;
    QList<QByteArray> unknownOptions; // left to Qt when the window starts
    QString error; // for UsageError
};

// `arguments` without the program's own name.
CommandLine ParseCommandLine(const QList<QByteArray>& arguments);

// The arguments after the program's name, as the process has them.
QList<QByteArray> ArgumentsOf(int argc, char** argv);

// The paths with those relative to the current folder made absolute, as a drop gives
// them, so the tiles show where each picture is.
QList<QByteArray> AbsolutePaths(const QList<QByteArray>& paths);

// Whether the window can open: Qt's platform (its -platform option, else QT_QPA_PLATFORM,
// else the desktop's X11 or Wayland) needs no display, or the display it needs is named
// in the environment. Asked before Qt starts, since Qt aborts where it finds none.
bool HasGraphicalDisplay(const QList<QByteArray>& arguments, const QProcessEnvironment& environment);

// The text of --version.
QString VersionText();
