#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>

// Joins whole PDF documents, in the order given, into one new document written into
// `out` from where it stands. Every page of every part is copied as it is: images and
// other streams are neither decoded nor re-encoded. The parts are only read. On
// failure returns false and leaves the reason, in words, in `failure`; `out` may then
// hold part of a document, so callers write through WriteFileSafely.
bool JoinPdfFiles(const QList<QByteArray>& parts, std::FILE* out, QString& failure);
