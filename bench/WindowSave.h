#pragma once

#include <QByteArray>
#include <QList>

// The real main window takes a drop of the photos, then saves them as `target` twice,
// in turn: once as it does (files whose tiles read their coded data without a warning
// are not decoded again) and once with what the tiles vouched for forgotten, as the
// command line saves, each save's wall and CPU time (the process's, threads and all)
// printed: "save-window-vouched\t<wall ms>\t<CPU ms>" and "save-window-checked\t...".
// `rounds` pairs, alternating which comes first.
void PrintWindowSaveTimes(const QByteArray& target, const QList<QByteArray>& photos, int rounds);
