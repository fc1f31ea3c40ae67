#!/usr/bin/env bash
# Makes the Debian package from the build that ./test.sh or ./start.sh made in build/ (no
# second build: only what changed since is rebuilt), then checks the package's own files: only
# what a user needs, binaries stripped, the desktop entry and the AppStream metainfo free of
# errors and warnings, the man pages free of warnings. Prints the package's path and size.
#   scripts/make-deb.sh [BUILD_DIR]      (default build/; the package goes to BUILD_DIR/package/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  echo "make-deb: $build holds no configured build; run ./test.sh or ./start.sh first" >&2
  exit 1
fi

# dpkg-dev: dpkg-shlibdeps, which computes the package's dependencies from the binaries.
bash "$root/scripts/install-packages.sh" dpkg-dev desktop-file-utils appstream groff-base file

cmake --build "$build" -j "$jobs"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package"

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/package/zelvan_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { echo "make-deb: cpack wrote no $deb" >&2; exit 1; }

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { echo "check: $*"; }

app_id=$(sed -n 's/^ZELVAN_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ -n "$app_id" ]] || app_id=$(basename "$contents"/usr/share/metainfo/*.metainfo.xml .metainfo.xml)

check "the package holds only the programs, the desktop entry, the icons, the metainfo and the man pages"
dpkg-deb -c "$deb"
while IFS= read -r file; do
  case "$file" in
    ./usr/bin/zelvan | ./usr/bin/zelvan-drive) ;;
    ./usr/share/applications/"$app_id".desktop) ;;
    ./usr/share/metainfo/"$app_id".metainfo.xml) ;;
    ./usr/share/icons/hicolor/[0-9]*x[0-9]*/apps/"$app_id".png) ;;
    ./usr/share/man/man1/zelvan.1.gz | ./usr/share/man/man1/zelvan-drive.1.gz) ;;
    *) fail "a file that does not belong in the package: $file" ;;
  esac
done < <(cd "$contents" && find . -type f -o -type l)

check "the binaries are stripped"
for program in "$contents"/usr/bin/*; do
  file -b "$program" | grep -q ', stripped' || fail "$(basename "$program") is not stripped"
done

check "the dependencies name the libraries the binaries link"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libc6* ]] || fail "the dependencies were not computed from the binaries"

check "the man pages: gzipped, and groff finds nothing to warn about"
for page in "$contents"/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1) || fail "groff failed on $page"
  [[ -z "$warnings" ]] || fail "$(basename "$page"): $warnings"
  if zgrep -q '@[A-Z_]*@' "$page"; then fail "$(basename "$page") has a placeholder left"; fi
done

# Both tools print errors (E:, error:), warnings (W:, warning:), infos (I:) and hints; only the
# first two fail the package.
check "the desktop entry (desktop-file-validate)"
desktop="$contents/usr/share/applications/$app_id.desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: error"
[[ -z "$report" ]] || echo "$report"
grep -Eq 'error:|warning:' <<<"$report" && fail "desktop-file-validate reports errors or warnings"

check "the metainfo with its desktop entry (appstreamcli validate-tree --no-net)"
report=$(appstreamcli validate-tree --no-net "$contents" 2>&1) || fail "appstreamcli: error"
echo "$report"
grep -Eq '^[[:space:]]*[EW]: ' <<<"$report" && fail "appstreamcli reports errors or warnings"

check "the metainfo's newest release is $version"
release=$(grep -o '<release version="[^"]*"' "$contents/usr/share/metainfo/$app_id.metainfo.xml" |
  head -n 1 | cut -d '"' -f 2)
[[ "$release" == "$version" ]] || fail "the metainfo's newest release is $release, not $version"

if ((failures)); then
  echo "make-deb: $failures check(s) failed" >&2
  exit 1
fi
printf '\n%s\n  package size %s bytes (%s), installed size %s KiB\n' "$deb" \
  "$(stat -c %s "$deb")" "$(du -h "$deb" | cut -f 1)" "$(dpkg-deb -f "$deb" Installed-Size)"
