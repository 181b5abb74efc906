#pragma once

#include "DecodedPicture.h"
#include "PaperSize.h"
#include "PassThroughPicture.h"
#include "SourcePdf.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <functional>
#include <variant>

// One part of a joined document: the path of a whole PDF document, whose pages all go
// in, a picture that goes in as it is, as one page, a decoded picture's page, or one
// page of an open source document (its content, resources, fonts and annotations copied
// as they are, only its /Rotate changed by the turn).
using PdfJoinPart = std::variant<QByteArray, PassThroughPicture, DecodedPicture, SourcePdfPage>;

// Joins the parts, in the order given, into one new document written into `out` from
// where it stands. Every page of every document is copied as it is: images and other
// streams are neither decoded nor re-encoded; a picture's page carries the file's own
// data, a decoded picture's page its compressed rows; a colour profile is stored once.
// The document's PDF version is the highest any part needs. The parts are only read. On failure returns false and leaves the reason, in words, in `failure`; `out`
// may then hold part of a document, so callers write through WriteFileSafely. The
// document is titled `title` (untitled when empty) and names this program as its
// producer, made now. On a sheet's paper (any but Paper::Picture) every page becomes a
// sheet of that paper, turned as `layout` says, on which the page, as it showed, stands
// fitted whole and centred within the margin (see PlacedPicture); its own content and streams are drawn unchanged, only placed. Once
// `stopped` (asked from time to time while the document is written) says so, the
// writing ends at once and fails.
bool JoinPdfFiles(const QList<PdfJoinPart>& parts, std::FILE* out, QString& failure,
                  const QString& title = {}, const PageLayout& layout = {},
                  const std::function<bool()>& stopped = {});
