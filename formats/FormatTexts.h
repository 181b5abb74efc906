#pragma once

#include <string>

// What the formats' code tells the user when compressing fails, in the user's language;
// as an exception's text, in the local encoding.
std::string CompressionNotStartedText();
std::string CompressionFailedText();
