#!/usr/bin/env bash
# zelvan.exe, a program without a console of its own, answers --version and --help on the
# standard output it was started with (a file, a pipe) and ends with status 0 before any
# window opens; a bad command line ends with 2.
#   command_line_text_test.sh WINE ZELVAN_EXE VERSION
# ZELVAN_EXE may be a Windows path (a copy inside the Wine prefix).
set -euo pipefail
wine=$1 editor=$2 version=$3
# Never the card's own name, should anything get as far as the card.
export ZELVAN_CARD_HOST=127.0.0.1:9

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

status=0
"$wine" "$editor" --version >"$work/version" 2>"$work/err" </dev/null || status=$?
[[ $status -eq 0 ]] || fail "--version ended with $status"
printf 'zelvan %s\n' "$version" >"$work/expected"
cmp -s "$work/version" "$work/expected" ||
  fail "--version into a file wrote '$(od -c "$work/version" | head -3)'"

status=0
"$wine" "$editor" --help 2>"$work/err" </dev/null | cat >"$work/help" || status=$?
[[ $status -eq 0 ]] || fail "--help ended with $status"
[[ "$(head -1 "$work/help")" == "usage: zelvan [--ini PATH] [--help] [--version]" ]] ||
  fail "--help through a pipe wrote '$(head -3 "$work/help")'"
grep -qF '(%APPDATA%\Zelvan).' "$work/help" || fail "--help does not say where the settings go"

status=0
"$wine" "$editor" --ini >"$work/out" 2>"$work/err" </dev/null || status=$?
[[ $status -eq 2 ]] || fail "a bad command line ended with $status"

((failures == 0)) || exit 1
echo "zelvan.exe --version and --help: ok"
