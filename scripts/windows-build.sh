#!/usr/bin/env bash
# Builds the Windows programs and test suites into build-win/ with mingw-w64 on Debian 12,
# installing the Debian packages it needs (only those missing). With --test it then runs the
# suites under Wine, in a Wine prefix of their own inside the build folder.
#
#   scripts/windows-build.sh [--test] [--jobs N]
#
# The card suites talk to the Linux fake card on 127.0.0.1: the one named by ZELVAN_FAKE_CARD
# (an absolute path, for example build/fake-card of the Linux build), or else one built here
# into build-win-host/. Words in ZELVAN_CMAKE_ARGS go to the Windows configure as they are
# (CI: -DZELVAN_WERROR=ON).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-win"
host="$root/build-win-host"
jobs=$(nproc 2>/dev/null || echo 2)
run_tests=0

while (($#)); do
  case "$1" in
    --test) run_tests=1 ;;
    --jobs)
      jobs=${2:?--jobs needs a number}
      shift
      ;;
    -h | --help)
      sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "windows-build: unknown argument $1" >&2
      exit 2
      ;;
  esac
  shift
done

packages=(
  cmake ninja-build
  # The cross compiler with POSIX threads (std::thread, std::mutex), and GoogleTest's sources,
  # built with it.
  g++-mingw-w64-x86-64-posix googletest
  # Wine runs the suites; the Japanese locale's sources make the code page of a Japanese
  # Windows. The Linux fake card needs a native compiler and libcurl's header.
  wine wine64 locales build-essential libcurl4-openssl-dev
)
bash "$root/scripts/install-packages.sh" "${packages[@]}"

fake_card=${ZELVAN_FAKE_CARD:-}
if [[ -z "$fake_card" ]]; then
  cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVAN_WITH_QT=OFF \
    -DZELVAN_BUILD_TESTS=OFF -DZELVAN_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$host" -j "$jobs" --target fake-card
  fake_card="$host/fake-card"
fi

read -r -a extra_cmake_args <<<"${ZELVAN_CMAKE_ARGS:-}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVAN_FAKE_CARD="$fake_card" "${extra_cmake_args[@]}"
cmake --build "$build" -j "$jobs"

((run_tests)) || exit 0

# Wine without a display and without its offers to install Mono or Gecko, which nothing here
# needs; 64-bit only.
export WINEPREFIX="$build/.wine"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "Making the Wine prefix $WINEPREFIX"
  # Without 32-bit Wine it complains about the 32-bit part of the prefix and fails; the 64-bit
  # prefix is there all the same.
  wineboot -i || [[ -f "$WINEPREFIX/system.reg" ]]
fi
# One wineserver for the whole run, so no suite pays for starting it (after any that is still
# ending). The first program of a session also starts Wine's background services, which keep
# the standard handles they were given: started here on /dev/null, they hold no suite's output
# open, which would make ctest wait for them long after the suite has ended.
wineserver -w
wineserver -p
trap 'wineserver -k || true' EXIT
wineboot </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure -j "$jobs"
