#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Joins whole PDF documents, in the order given, into one new document written at
// `target` (replacing what is there). Every page of every part is copied as it is:
// images and other streams are neither decoded nor re-encoded. The parts are only
// read. On failure returns false and leaves the reason, in words, in `failure`;
// `target` may then hold a partial file, so callers write to a temporary name.
bool JoinPdfFiles(const QList<QByteArray>& parts, const QByteArray& target, QString& failure);
