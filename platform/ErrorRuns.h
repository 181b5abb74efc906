#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The error boxes of work over many files (a save, a drop), where one cause may hit file
// after file: the reports of files in a row that fail for the same reason (the same
// text but for the file's name) go into one box, never one box per file. A report is
// held until the next one shows whether its run goes on, or until Flush.
class ErrorRuns {
public:
    // The text of the one box for a run: the first file's report and the names of the
    // other files.
    using RunText = std::function<QString(const QString& first, const QStringList& otherNames)>;
    explicit ErrorRuns(RunText runText);

    // The report on the file at `path` (file-system bytes): joins the run held if it
    // has the same reason, else shows that run first.
    void Add(const QByteArray& path, const QString& text);
    // Shows the run held, if any: something else comes between.
    void Flush();

private:
    const RunText runText_;
    QString first_;
    QString reason_; // the first report without its file's path
    QStringList others_;
};
