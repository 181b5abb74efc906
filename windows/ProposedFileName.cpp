/*
 * Builds the dated default name: 5 March 2026 gives 20260305_doc.pdf.
 */
#include "ProposedFileName.h"

QString ProposedFileName(QDate date)
{
    return QString::asprintf("%04d%02d%02d_doc.pdf", date.year(), date.month(), date.day());
}
