#pragma once

#include <QDate>
#include <QString>

// The name "Save as PDF" proposes at its first use in a run: the date as four-digit
// year, two-digit month and two-digit day, then "_doc.pdf", with no folder.
QString ProposedFileName(QDate date);
