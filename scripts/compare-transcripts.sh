#!/usr/bin/env bash
# compare-transcripts.sh LINUX_BUILD WINDOWS_BUILD [SCRIPT...]
#
# Runs the same zelvan-drive scripts with the Linux zelvan-drive and with zelvan-drive.exe under
# Wine, each in a work folder of its own holding the same synthetic cards, and checks that
#   - both print the same lines once paths are written in one form (the work folder as <WORK>,
#     "\" as "/"),
#   - the robot files they leave behind are byte-identical,
#   - the configuration files agree in the same path form,
#   - a card run sends the same request lines (the upload's time stamp masked) and leaves the
#     same files on the card.
# Scripts are tests/transcripts/*.drive; NAME.ini beside a script is its Zelvan.ini, and a
# configuration with FLASH_AIR=1 runs against tools/fake-card on 127.0.0.1. Prints one line a
# script and the differences; exits 1 when any script differs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ $# -lt 2 ]]; then
  sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit 2
fi
linux_build=$(cd "$1" && pwd)
windows_build=$(cd "$2" && pwd)
shift 2
scripts=("$@")
if [[ ${#scripts[@]} -eq 0 ]]; then scripts=("$root"/tests/transcripts/*.drive); fi

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$windows_build/.wine}
export WINEDLLOVERRIDES="mscoree,mshtml="
# As on the owners' Japanese Windows: code page 932, from the locale the Windows build made.
japanese=(LOCPATH="$windows_build/locales" LC_ALL=ja_JP.UTF-8)
wine=$(command -v wine64 || command -v wine)

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvan-transcripts-XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# The same cards on both sides, from our own generators.
make_cards() {
  local dir=$1
  "$linux_build/make-sample-card" "$dir/card" >/dev/null
  "$linux_build/make-sample-card" "$dir/same" --edition 6 >/dev/null
  "$linux_build/make-sample-card" "$dir/other" --layout B --edition 6 >/dev/null
}

# start_card DIR: serves DIR/card on a free port of 127.0.0.1, written to DIR/port.
start_card() {
  local dir=$1
  "$linux_build/fake-card" --root "$dir/card" --log "$dir/requests.log" --time-limit 300 \
    >"$dir/port" 2>"$dir/fake-card.err" &
  echo $! >"$dir/card.pid"
  local i
  for i in $(seq 100); do
    [[ -s "$dir/port" ]] && break
    sleep 0.05
  done
}

# Request lines as the card received them; the upload's time stamp depends on the clock.
request_lines() {
  { grep -a -E '^(GET|POST) ' "$1" || true; } | sed -E 's/FTIME=0x[0-9A-Fa-f]+/FTIME=<time>/'
}

# normalise FILE PREFIX: the work folder as <WORK>, escaped and plain backslashes as "/".
normalise() {
  local file=$1 prefix=$2
  PREFIX=$prefix perl -pe '
    BEGIN { $p = $ENV{PREFIX}; ($e = $p) =~ s/\\/\\\\/g; }
    s/\Q$e\E/<WORK>/g; s/\Q$p\E/<WORK>/g; s/\\\\/\//g; s/\\/\//g;
  ' "$file"
}

# run SIDE SCRIPT: one side's run in $work/NAME/SIDE; leaves transcript.txt there.
run_side() {
  local side=$1 script=$2
  local name
  name=$(basename "$script" .drive)
  local dir="$work/$name/$side"
  mkdir -p "$dir/state"
  make_cards "$dir"
  cp "$script" "$dir/script.drive"
  local ini="${script%.drive}.ini"
  if [[ -f "$ini" ]]; then cp "$ini" "$dir/Zelvan.ini"; fi
  local host=127.0.0.1:9  # never a card: only a card script gets a real one
  if [[ -f "$ini" ]] && grep -q '^FLASH_AIR=1' "$ini"; then
    start_card "$dir"
    host=127.0.0.1:$(head -n 1 "$dir/port")
  fi
  local status=0
  if [[ $side == linux ]]; then
    (cd "$dir" && ZELVAN_CARD_HOST=$host XDG_STATE_HOME=$dir/state \
      "$linux_build/zelvan-drive" --ini Zelvan.ini script.drive >transcript.raw 2>stderr.txt) ||
      status=$?
  else
    (cd "$dir" && env "${japanese[@]}" ZELVAN_CARD_HOST=$host \
      LOCALAPPDATA="$(winepath -w "$dir/state")" "$wine" "$windows_build/zelvan-drive.exe" --ini Zelvan.ini script.drive \
      >transcript.raw 2>stderr.txt) || status=$?
  fi
  echo "$status" >"$dir/status"
  local prefix=$dir
  if [[ $side == windows ]]; then prefix=$(env "${japanese[@]}" winepath -w "$dir" | tr -d '\r'); fi
  normalise "$dir/transcript.raw" "$prefix" >"$dir/transcript.txt"
  if [[ -f "$dir/Zelvan.ini" ]]; then normalise "$dir/Zelvan.ini" "$prefix" >"$dir/ini.txt"; fi
  if [[ -f "$dir/requests.log" ]]; then
    kill "$(cat "$dir/card.pid")" 2>/dev/null || true
    wait "$(cat "$dir/card.pid")" 2>/dev/null || true
    request_lines "$dir/requests.log" >"$dir/requests.txt"
  fi
}

failed=0
for script in "${scripts[@]}"; do
  name=$(basename "$script" .drive)
  run_side linux "$script"
  run_side windows "$script"
  l="$work/$name/linux" w="$work/$name/windows"
  problems=()
  [[ $(cat "$l/status") == 0 ]] || problems+=("linux exit $(cat "$l/status")")
  [[ $(cat "$w/status") == 0 ]] || problems+=("windows exit $(cat "$w/status")")
  diff -u "$l/transcript.txt" "$w/transcript.txt" >"$work/$name.transcript.diff" ||
    problems+=("transcripts differ")
  for folder in card same other; do
    diff -r "$l/$folder" "$w/$folder" >"$work/$name.$folder.diff" 2>&1 ||
      problems+=("files in $folder differ")
  done
  if [[ -f "$l/ini.txt" || -f "$w/ini.txt" ]]; then
    diff -u "$l/ini.txt" "$w/ini.txt" >"$work/$name.ini.diff" 2>&1 ||
      problems+=("Zelvan.ini differs")
  fi
  if [[ -f "$l/requests.txt" ]]; then
    diff -u "$l/requests.txt" "$w/requests.txt" >"$work/$name.requests.diff" 2>&1 ||
      problems+=("request lines differ")
  fi
  lines=$(wc -l <"$l/transcript.txt")
  if [[ ${#problems[@]} -eq 0 ]]; then
    printf '%-20s same: %d lines, %d files\n' "$name" "$lines" \
      "$(find "$l/card" "$l/same" "$l/other" -type f | wc -l)"
  else
    failed=1
    printf '%-20s DIFFERENT: %s\n' "$name" "$(IFS=,; echo "${problems[*]}")"
    cat "$work/$name".*.diff | head -n 60
    sed 's/^/  linux stderr: /' "$l/stderr.txt"
    sed 's/^/  windows stderr: /' "$w/stderr.txt"
  fi
done
exit "$failed"
