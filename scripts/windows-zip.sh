#!/usr/bin/env bash
# windows-zip.sh: builds the Windows programs (installing what the build needs) and packs
# zelvan.exe, zelvan-drive.exe and the Japanese read-me into build-win/zelvan-windows-x64.zip.
# No Zelvan.ini goes in: without one beside the programs they keep their settings in
# %APPDATA%\Zelvan wherever the zip is unpacked, and a user who wants a portable copy puts an
# empty Zelvan.ini there (one an earlier version left beside them is used as before).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/windows-build.sh
bash scripts/install-packages.sh zip unzip

out=$root/build-win
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/zelvan"
# The build keeps its debugging information; the package does without it.
for program in zelvan.exe zelvan-drive.exe; do
  x86_64-w64-mingw32-strip -o "$stage/zelvan/$program" "$out/$program"
done
# Notepad on older Windows reads UTF-8 only with its byte-order mark, and wants CRLF.
{
  printf '\xef\xbb\xbf'
  sed 's/$/\r/' packaging/windows/README-ja.txt
} >"$stage/zelvan/README-ja.txt"

zip_file=$out/zelvan-windows-x64.zip
rm -f "$zip_file"
(cd "$stage" && touch -d '2000-01-01 00:00:00' zelvan zelvan/* && zip -q -X -r "$zip_file" zelvan)
unzip -l "$zip_file"
echo "made $zip_file"
