#pragma once

// Every web address the windows open, in one place.
namespace links {

inline constexpr char kMakerSite[] = "https://folivane.org/";
inline constexpr char kImageMagickSite[] = "https://imagemagick.org/";
inline constexpr char kUserGuide[] = "https://folivane.org/guide/";
inline constexpr char kReleases[] = "https://folivane.org/download/";
inline constexpr char kSourceCode[] = "https://folivane.org/source/";
inline constexpr char kReportProblem[] = "https://folivane.org/issues/";

} // namespace links
