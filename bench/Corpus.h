#pragma once

#include <QString>

// Writes the benchmark's fixed pictures into `folder`: 120 photographs of 4000 x 3000 as
// JPEG, 30 screenshots of 1920 x 1080 as PNG, one TIFF of 12 scanned pages, and 40 each
// of BMPs (1600 x 1000), GIFs (1024 x 768) and PNGs with transparency (1280 x 800). The same
// call always writes the same files. Returns false, having said why on stderr, when a
// picture could not be written.
bool WriteCorpus(const QString& folder);
