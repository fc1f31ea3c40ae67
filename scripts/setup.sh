#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds Zelvan into build/. Sourced by start.sh and test.sh. Words in ZELVAN_CMAKE_ARGS are
# passed to cmake as they are (CI turns warnings into errors that way).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

packages=(
  # pkg-config: Qt's CMake package finds xkbcommon through it.
  build-essential cmake ninja-build pkg-config
  # The desktop front end; the translations give the toolkit's own buttons and file dialog
  # the desktop's language.
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  libcurl4-openssl-dev
  libgtest-dev libbenchmark-dev
  # The dialog font; xvfb-run (xvfb, xauth) for the editor and qt-screenshot without a
  # display; the curl tool is card-bench's yardstick.
  xvfb xauth fonts-ipafont-gothic curl
)
bash "$root/scripts/install-packages.sh" "${packages[@]}"

read -r -a extra_cmake_args <<<"${ZELVAN_CMAKE_ARGS:-}"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra_cmake_args[@]}"
cmake --build "$build" -j "$jobs"
