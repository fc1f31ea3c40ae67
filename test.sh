#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux suites in build/, then the
# Windows programs and suites built with mingw-w64 into build-win/ and run under Wine, then the
# same scripts through zelvan-drive on both systems, compared line for line and byte for byte.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

part_start=$SECONDS
part() { printf '\n--- %s (%d s)\n' "$1" $((SECONDS - part_start)); part_start=$SECONDS; }

source "$root/scripts/setup.sh"
part "Linux build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
part "Linux tests"
ZELVAN_FAKE_CARD="$root/build/fake-card" bash "$root/scripts/windows-build.sh" --test
part "Windows build and tests under Wine"
bash "$root/scripts/compare-transcripts.sh" "$root/build" "$root/build-win"
part "Linux and Windows transcripts compared"
