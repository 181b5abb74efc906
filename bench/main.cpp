// The benchmark's worker: writes the corpus, times thumbnails and the window's waits, or
// measures a command (our export is the program's own command line). The
// script bench/run calls it once per measurement, each in a process of its own, so
// that peak memory and CPU time belong to that measurement alone.
#include "Corpus.h"
#include "EventGaps.h"
#include "ImagingSession.h"
#include "Measure.h"
#include "SearchableSave.h"
#include "ThumbnailTimes.h"
#include "WindowSave.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

QList<QByteArray> Paths(const QStringList& names)
{
    QList<QByteArray> paths;
    for (const QString& name : names)
        paths.append(QFile::encodeName(name));
    return paths;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: folivane_bench corpus <folder>\n"
                 "       folivane_bench thumbnails <photos...>\n"
                 "       folivane_bench gaps <target.pdf> <photos...>\n"
                 "       folivane_bench hostile-gaps <files...>\n"
                 "       folivane_bench window-save <target.pdf> <photos...>\n"
                 "       folivane_bench drop <count> <photos...>\n"
                 "       folivane_bench drop-document <document.pdf>\n"
                 "       folivane_bench text-save <languages|-> [--paired N] <target.pdf> <scans...>\n"
                 "       folivane_bench measure <label> <command...>\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // The export's error boxes are widgets; no display is needed for a measurement.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 2)
        return Usage();
    const QString command = arguments.takeFirst();
    if (command == QLatin1String("measure")) {
        const QString label = arguments.takeFirst();
        return arguments.isEmpty() ? Usage() : MeasureChild(label, arguments);
    }
    ImagingSession session;
    if (command == QLatin1String("corpus"))
        return WriteCorpus(arguments.first()) ? 0 : 1;
    if (command == QLatin1String("thumbnails")) {
        PrintThumbnailTimes(Paths(arguments));
        return 0;
    }
    if (command == QLatin1String("drop")) {
        const int count = arguments.takeFirst().toInt();
        if (count <= 0 || arguments.isEmpty())
            return Usage();
        PrintDropTimes(count, Paths(arguments));
        return 0;
    }
    // One PDF document's pages, counted and every tile shown.
    if (command == QLatin1String("drop-document")) {
        if (arguments.size() != 1)
            return Usage();
        PrintDocumentDropTimes(Paths(arguments).first());
        return 0;
    }
    // The window's save once every page's text is in ("-": without text).
    if (command == QLatin1String("text-save")) {
        const QString languages = arguments.takeFirst();
        int paired = 0;
        if (arguments.size() > 2 && arguments.first() == QLatin1String("--paired")) {
            arguments.removeFirst();
            paired = arguments.takeFirst().toInt();
        }
        if (arguments.size() < 2)
            return Usage();
        const QByteArray target = QFile::encodeName(arguments.takeFirst());
        PrintSearchableSave(languages == QLatin1String("-") ? QString() : languages, target, Paths(arguments),
                            paired);
        return 0;
    }
    if (command == QLatin1String("hostile-gaps")) {
        PrintHostileDropGaps(Paths(arguments));
        return 0;
    }
    const QByteArray target = QFile::encodeName(arguments.takeFirst());
    if (command == QLatin1String("gaps")) {
        PrintEventGaps(target, Paths(arguments));
        return 0;
    }
    if (command == QLatin1String("window-save")) {
        PrintWindowSaveTimes(target, Paths(arguments), 3);
        return 0;
    }
    return Usage();
}
