#!/usr/bin/env bash
# Set-up for Folivane on Debian 12: installs what is missing, builds into build/,
# then starts the program (./dev.sh start) or runs the whole test suite (./dev.sh test).
#
# Settings, from the environment:
#   BUILD_DIR=dir         build folder (default: build)
#   FOLIVANE_WERROR=ON    treat warnings as errors
#   FOLIVANE_SANITIZE=ON  build with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libmagickwand-6.q16-dev libqpdf-dev zlib1g-dev libjpeg62-turbo-dev
  libheif-dev libpoppler-qt6-dev poppler-utils libtiff-dev
  imagemagick desktop-file-utils appstream shared-mime-info fonts-dejavu-core fonts-liberation2 librsvg2-bin
  inkscape pstoedit libemf-dev
  xvfb openbox xdotool x11-utils
  libjpeg-turbo-progs icc-profiles-free img2pdf
  libheif-examples webp libavif-bin libimage-exiftool-perl lintian
  libpng-dev ghostscript clang-format
  qt6-l10n-tools qt6-translations-l10n
)

install_missing() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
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

build() {
  local dir=${BUILD_DIR:-build}
  cmake -S . -B "$dir" -DFOLIVANE_WERROR="${FOLIVANE_WERROR:-OFF}" \
    -DFOLIVANE_SANITIZE="${FOLIVANE_SANITIZE:-OFF}" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

case "${1:-}" in
  start)
    install_missing
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "Folivane needs a graphical display, and none is available (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
      exit 1
    fi
    exec "${BUILD_DIR:-build}/app/folivane"
    ;;
  test)
    install_missing
    build
    ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
