#pragma once

#include <QByteArray>
#include <QString>

// What the thumbnails tell the user, in the user's language.

// A page of a PDF document that could not be drawn: "Page 2 of <path> could not be read."
QString PdfPageUnreadableText(const QByteArray& path, int page);
