#pragma once

#include <QDateTime>
#include <QString>

#include <qpdf/QPDF.hh>

// The program that makes the documents, as a document names it: "Folivane" and the
// project's version.
QString ProducerName();

// Gives the document its information, in its information dictionary and in XMP
// metadata alike: the title `title` (none when empty), this program as its producer,
// and `made` as the date it was created and last changed.
void SetDocumentInformation(QPDF& document, const QString& title, const QDateTime& made);
