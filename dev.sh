#!/usr/bin/env bash
# Set-up for Folivane on Debian 12: installs what is missing, builds into build/, then
# starts the program (./dev.sh start: only what it needs, only the program built) or runs
# the whole test suite (./dev.sh test: the test tools too, everything built).
#
# Settings, from the environment:
#   BUILD_DIR=dir         build folder (default: build)
#   FOLIVANE_WERROR=ON    treat warnings as errors
#   FOLIVANE_SANITIZE=ON  build with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"

# What the program needs to build and run: compiler and build tools, Qt, the imaging and
# PDF libraries, Tesseract with its orientation detection and the English, German and
# French language packs, rsvg-convert for the icon, and the font the windows are laid out for.
# EMF drawings also need Inkscape at run time, which the test set installs.
PROGRAM_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libmagickwand-6.q16-dev libqpdf-dev zlib1g-dev libdeflate-dev libjpeg62-turbo-dev
  libheif-dev libwebp-dev libpng-dev libtiff-dev liblcms2-dev libpoppler-qt6-dev librsvg2-bin fonts-liberation2
  libtesseract-dev tesseract-ocr tesseract-ocr-osd tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-fra
  qt6-l10n-tools qt6-translations-l10n
)
# What the tests need besides: the PDF readers, the checkers of the
# installed files and the package, the tools that make the test pictures, a private X
# display for the screenshots.
TEST_PACKAGES=(
  poppler-utils qpdf mupdf-tools ghostscript
  imagemagick desktop-file-utils appstream shared-mime-info fonts-dejavu-core
  inkscape pstoedit libemf-dev
  xvfb openbox xdotool x11-utils
  libjpeg-turbo-progs icc-profiles-free
  libheif-examples webp libavif-bin libimage-exiftool-perl lintian libtiff-tools liblcms2-utils
  clang-format
)

# install_missing PACKAGE...
install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build [TARGET]: configures with the tests for a full build, without them for one target.
build() {
  local dir=${BUILD_DIR:-build} testing=ON target=()
  if [ $# -gt 0 ]; then
    testing=OFF
    target=(--target "$1")
  fi
  cmake -S . -B "$dir" -DFOLIVANE_WERROR="${FOLIVANE_WERROR:-OFF}" \
    -DFOLIVANE_SANITIZE="${FOLIVANE_SANITIZE:-OFF}" -DBUILD_TESTING="$testing" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" "${target[@]}"
}

case "${1:-}" in
  start)
    install_missing "${PROGRAM_PACKAGES[@]}"
    build folivane
    # Without a display the program says so itself.
    exec "${BUILD_DIR:-build}/app/folivane"
    ;;
  test)
    install_missing "${PROGRAM_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build
    ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
