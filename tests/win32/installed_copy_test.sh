#!/usr/bin/env bash
# The programs copied into C:\Program Files\Zelvan of a Wine prefix, as a user installs
# them: the settings go to %APPDATA%\Zelvan\Zelvan.ini, where a later run finds them, and
# nothing is written beside the programs; once an (empty) Zelvan.ini lies beside them, the copy
# is portable and that file is the one used. zelvan-drive.exe stands for zelvan.exe here: both
# choose the settings' place through the same code.
#   installed_copy_test.sh WINE ZELVAN_EXE DRIVE_EXE MAKE_SAMPLE_CARD_EXE VERSION
# in the Wine prefix WINEPREFIX names; its Zelvan folders in %APPDATA% and Program Files are
# the test's own.
set -euo pipefail
wine=$1 editor=$2 drive=$3 make_card=$4 version=$5
: "${WINEPREFIX:?the Wine prefix to install into}"
# Never the card's own name: the cards here are folders.
export ZELVAN_CARD_HOST=127.0.0.1:9
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The Linux path of a folder of the prefix; the test ends unless it lies inside the prefix,
# since it removes these folders.
prefix=$(realpath "$WINEPREFIX")
unix_path() {
  local path
  path=$(realpath -m "$(winepath -u "$1" 2>/dev/null)")
  if [[ "$path" != "$prefix"/drive_c/?* ]]; then
    echo "FAIL: $1 is not inside the prefix ('$path')" >&2
    exit 1
  fi
  printf '%s' "$path"
}
appdata=$("$wine" cmd /c 'echo %APPDATA%' </dev/null 2>/dev/null | tr -d '\r')
[[ "$appdata" == [A-Za-z]:\\* ]] || {
  echo "FAIL: no %APPDATA% in the prefix ('$appdata')" >&2
  exit 1
}
user_folder=$(unix_path "$appdata\\Zelvan")
user_ini=$user_folder/Zelvan.ini
installed='C:\Program Files\Zelvan'
installed_unix=$(unix_path "$installed")
cards='C:\zelvan-installed-copy'
cards_unix=$(unix_path "$cards")

rm -rf "$installed_unix" "$cards_unix" "$user_folder"
trap 'rm -rf "$installed_unix" "$cards_unix" "$user_folder"' EXIT
mkdir -p "$installed_unix" "$cards_unix"
cp "$editor" "$drive" "$installed_unix/"
for card in card1 card2; do
  "$wine" "$make_card" "$cards\\$card" </dev/null >/dev/null
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run_drive NAME LINE...: the installed zelvan-drive.exe on a script of these lines, its
# output in NAME.out.
run_drive() {
  local name=$1 status=0
  shift
  printf '%s\n' "$@" | "$wine" "$installed\\zelvan-drive.exe" >"$cards_unix/$name.out" \
    2>"$cards_unix/$name.err" || status=$?
  [[ $status -eq 0 ]] || fail "$name ended with $status: $(cat "$cards_unix/$name.err")"
}

# expect_output NAME TEXT: the run printed TEXT.
expect_output() {
  grep -qF -- "$2" "$cards_unix/$1.out" || fail "$1 did not print $2; it printed:
$(cat "$cards_unix/$1.out")"
}

# Quoted as the driver prints values: a backslash doubled.
quoted() { printf '%s' "${1//\\/\\\\}"; }

# remembers CARD RUN: a first run reads CARD's STARTUP.XML; a second finds it again at start,
# and opens the file dialog in its folder.
remembers() {
  local card=$1 run=$2
  local folder="$cards\\$card"
  run_drive "$run-first" "file $folder\\STARTUP.XML" "click 4" "doc"
  expect_output "$run-first" "startupPath=\"$(quoted "$folder\\STARTUP.XML")\" startupLength=8000"
  run_drive "$run-second" "doc" "file cancel" "click 4"
  expect_output "$run-second" "startupPath=\"$(quoted "$folder\\STARTUP.XML")\" startupLength=8000"
  expect_output "$run-second" "folder=\"$(quoted "$folder")\" -> cancel"
}

# Installed: the user's folder.
remembers card1 installed
[[ -f "$user_ini" ]] || fail "no $appdata\\Zelvan\\Zelvan.ini"
grep -qF "PATH=$cards\\card1\\STARTUP.XML" "$user_ini" 2>/dev/null ||
  fail "the user's Zelvan.ini does not hold the path: $(cat "$user_ini" 2>/dev/null)"
[[ ! -e "$installed_unix/Zelvan.ini" ]] || fail "a Zelvan.ini was written beside the programs"

# Portable: the file beside the programs, and the user's left as it was.
: >"$installed_unix/Zelvan.ini"
cp "$user_ini" "$cards_unix/user-before.ini" 2>/dev/null || : >"$cards_unix/user-before.ini"
remembers card2 portable
grep -qF "PATH=$cards\\card2\\STARTUP.XML" "$installed_unix/Zelvan.ini" ||
  fail "the Zelvan.ini beside the programs does not hold the path: $(cat "$installed_unix/Zelvan.ini")"
cmp -s "$user_ini" "$cards_unix/user-before.ini" || fail "the user's Zelvan.ini changed"

# The editor itself, from the same folder, answers on the command line.
bash "$here/command_line_text_test.sh" "$wine" "$installed\\zelvan.exe" "$version" ||
  fail "zelvan.exe in $installed"

((failures == 0)) || exit 1
echo "installed and portable copies: ok"
