#include "ErrorRuns.h"

#include "ErrorBox.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString ReasonOf(const QByteArray& path, const QString& text)
{
    return QString(text).remove(QFile::decodeName(path));
}

} // namespace

ErrorRuns::ErrorRuns(RunText runText) : runText(std::move(runText))
{}

void ErrorRuns::Add(const QByteArray& path, const QString& text)
{
    const QString cause = ReasonOf(path, text);
    if (!first.isEmpty() && cause == reason) {
        others.append(QFileInfo(QFile::decodeName(path)).fileName());
        return;
    }
    Flush();
    first = text;
    reason = cause;
}

void ErrorRuns::Flush()
{
    if (first.isEmpty())
        return;
    // Cleared first: the box runs an event loop, in which more may come.
    const QString text = others.isEmpty() ? first : runText(first, others);
    first.clear();
    reason.clear();
    others.clear();
    ShowError(text);
}
