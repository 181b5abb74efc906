#pragma once

#include "DecodedPicture.h"
#include "PassThroughPicture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <variant>

// One part of a joined document: the path of a whole PDF document, whose pages all go
// in, a picture that goes in as it is, as one page, or a decoded picture's page.
using PdfJoinPart = std::variant<QByteArray, PassThroughPicture, DecodedPicture>;

// Joins the parts, in the order given, into one new document written into `out` from
// where it stands. Every page of every document is copied as it is: images and other
// streams are neither decoded nor re-encoded; a picture's page carries the file's own
// data, a decoded picture's page its compressed rows; a colour profile is stored once. The document's PDF version is the highest any part needs. The parts are only
// read. On failure returns false and leaves the reason, in words, in `failure`; `out`
// may then hold part of a document, so callers write through WriteFileSafely.
bool JoinPdfFiles(const QList<PdfJoinPart>& parts, std::FILE* out, QString& failure);
