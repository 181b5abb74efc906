#pragma once

#include <QByteArray>
#include <QList>

// The "Save as PDF" export: every picture of the files, in their order, becomes a page
// of the one file at target, in the format its extension names (".pdf": a PDF).
// Pictures that can no longer be read are reported and left out; a write that fails is
// reported and leaves whatever stood at the target untouched. Success says nothing.
// Paths are file-system bytes.
void SaveAsPdf(const QList<QByteArray>& paths, const QByteArray& target);
