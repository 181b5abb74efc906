#pragma once

#include <QByteArray>
#include <QList>

// The export as it was first built, kept here only to be measured against: every picture
// read into one wand, in order, then all written at once. Returns the write's success.
bool OneWandExport(const QList<QByteArray>& sources, const QByteArray& target);
