/*
 * Gathers consecutive reports with the same reason and shows them through ShowError as one box
 * when the reason changes or Flush is called.
 */
#include "ErrorRuns.h"

#include "ErrorBox.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString ReasonOf(const QByteArray& path, const QString& text)
{
    // Without its path, "Cannot open /a/x.png" compares equal to the same report on /a/y.png.
    return QString(text).remove(QFile::decodeName(path));
}

} // namespace

ErrorRuns::ErrorRuns(RunText runText) : runText_(std::move(runText))
{}

void ErrorRuns::Add(const QByteArray& path, const QString& text)
{
    const QString cause = ReasonOf(path, text);
    // An empty first_ means that no run is held.
    if (!first_.isEmpty() && cause == reason_) {
        others_.append(QFileInfo(QFile::decodeName(path)).fileName());
        return;
    }
    Flush();
    first_ = text;
    reason_ = cause;
}

void ErrorRuns::Flush()
{
    if (first_.isEmpty())
        return;
    // Cleared first: the box runs an event loop, in which more may come.
    const QString text = others_.isEmpty() ? first_ : runText_(first_, others_);
    first_.clear();
    reason_.clear();
    others_.clear();
    ShowError(text);
}
