#pragma once

#include "PassThroughPicture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

// One part of a joined document: the path of a whole PDF document, whose pages all go
// in, or a picture that goes in as it is, as one page.
using PdfJoinPart = std::variant<QByteArray, PassThroughPicture>;

// Joins the parts, in the order given, into one new document written at `target`
// (replacing what is there). Every page of every document is copied as it is: images
// and other streams are neither decoded nor re-encoded; a picture's page carries the
// file's own data. The document's PDF version is the highest any part needs. The parts
// are only read. On failure returns false and leaves the reason, in words, in
// `failure`; `target` may then hold a partial file, so callers write to a temporary name.
bool JoinPdfFiles(const QList<PdfJoinPart>& parts, const QByteArray& target, QString& failure);
