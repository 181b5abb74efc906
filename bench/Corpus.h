#pragma once

#include <QString>

// Writes the benchmark's fixed pictures into `folder`: 120 photographs of 4000 x 3000 as
// JPEG, 30 screenshots of 1920 x 1080 as PNG and one TIFF of 12 scanned pages. The same
// call always writes the same files. Returns false, having said why on stderr, when a
// picture could not be written.
bool WriteCorpus(const QString& folder);
