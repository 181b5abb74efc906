#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

// PDF documents made by qpdf for the tests: pages of text and vectors, and the unusual
// and damaged ones a user may have.

struct SamplePage {
    QSizeF size; // points
    int rotate = 0; // the page's own /Rotate
    QString text; // drawn in Helvetica, so a reader finds it again
};

enum class SampleEncryption { None, OwnerOnly, R2, R3, R4Rc4, R4Aes, R5, R6 };

// Writes the pages as a PDF document; with object streams where asked, encrypted as asked
// (the user password "secret", except for OwnerOnly, whose user password is empty). With
// `tinyObjects` the first page also draws that many tiny forms, each an object of its
// own. False when it could not be written.
bool WriteSamplePdf(const QString& path, const QList<SamplePage>& pages, bool objectStreams = false,
                    SampleEncryption encryption = SampleEncryption::None, int tinyObjects = 0);

// A document whose page tree holds itself among its kids, written by hand.
bool WritePageTreeLoopPdf(const QString& path);

// Documents written to make a renderer take all it can: memory, time, or its own stack.
enum class HostilePdf { HugeFont, HugeImage, NestedForms };
bool WriteHostilePdf(const QString& path, HostilePdf kind);

// The page's dictionary in the document at `path`, page `page`, as qpdf unparses it
// with every indirect object resolved (streams as their dictionaries), minus /Parent and
// /Rotate: what stays the same when only a page's turn changes.
QByteArray PageWithoutTurn(const QString& path, int page, int* rotate = nullptr);
