#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The exports run as the program runs them, with the texts of the error boxes they
// show, in order; each box is answered as it comes.

// Our "Save as PDF".
QStringList SaveAsPdfReports(const QList<QByteArray>& sources, const QByteArray& target);

// Every picture read into one wand and written at once, as the library does it alone.
QStringList OneWandReports(const QList<QByteArray>& sources, const QByteArray& target);
