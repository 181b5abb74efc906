#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A photo's JPEG and what damage makes of it, for the tests of what goes in as it is.
struct JpegVariant {
    enum class Damage {
        None, // whole: it goes in as it is
        Markers, // a table missing, defined twice or damaged
        CodedData, // the coded data damaged or cut short
    };
    QString name; // reads as a sentence, for a row of a table
    QByteArray bytes;
    Damage damage = Damage::None;
};

// `photo`, a baseline JPEG, whole and in each way damaged, and the same picture coded
// progressively and with restart markers (by jpegtran, coefficients unchanged), whole and
// damaged. Empty when jpegtran cannot be run.
QList<JpegVariant> JpegVariantsOf(const QByteArray& photo);

// Where the JPEG's first scan's coded data starts.
qsizetype ScanDataAt(const QByteArray& jpeg);
