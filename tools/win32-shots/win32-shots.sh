#!/usr/bin/env bash
# Photographs zelvan.exe under Wine on a virtual display (Xvfb): the main window loaded from a
# synthetic card, the About box, the card's address window (134), the options window (130) as
# it opens, with message 155 and after a second load, the character settings (129), the
# file dialog and the servo selection (131), the remote-file dialog taking a new REMOTE.LOG, the
# main window connected with 自動送信 ticked,
# the close question, and the progress window (132)
# of a read from a Wi-Fi card that sends a byte now and then (the Linux fake card, on
# 127.0.0.1).
#   tools/win32-shots/win32-shots.sh BUILD_WIN BUILD_LINUX OUTPUT_FOLDER [SERVO_LOG_NAME]
# BUILD_WIN is the Windows build (zelvan.exe, win32-shots.exe), BUILD_LINUX a Linux build
# (make-sample-card, fake-card). The Wine prefix is BUILD_WIN/wine-prefix-x11, with the Japanese font.
# SERVO_LOG_NAME chooses the servo log under another name (a copy of ADDON/サーボ01.LOG).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [[ $# -ne 3 && $# -ne 4 ]]; then
  echo "usage: $0 BUILD_WIN BUILD_LINUX OUTPUT_FOLDER [SERVO_LOG_NAME]" >&2
  exit 2
fi
win=$(realpath "$1")
linux=$(realpath "$2")
out=$(realpath -m "$3")
mkdir -p "$out"
work=$(mktemp -d)
card_pid=
cleanup() {
  if [[ -n "$card_pid" ]]; then
    kill "$card_pid" 2>/dev/null || true
    wait "$card_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

prefix="$win/wine-prefix-x11"
"$root/scripts/wine-prefix.sh" "$prefix" --display x11 >/dev/null
export WINEPREFIX="$prefix" WINEDEBUG=-all

# Wine shows the Linux root as drive Z:. (winepath would start Wine here, away from the
# virtual display, and the windows started later would find no display to open on.)
windows_path() {
  local path=${1//\//\\}
  printf 'Z:%s' "$path"
}

"$linux/make-sample-card" "$work/card" >/dev/null
servo_log=()
if [[ $# -eq 4 ]]; then
  cp "$work/card/ADDON/サーボ01.LOG" "$work/card/ADDON/$4"
  servo_log=("$4")
fi
mkdir "$work/program"
cp "$win/zelvan.exe" "$work/program/"
card=$(windows_path "$work/card")
# The settings beside the program name the card's files, so each window opens loaded.
printf '[FILE]\r\nPATH=%s\\STARTUP.XML\r\nTORUQUE=%s\\mainP.KPX\r\nVERSION=4\r\n' \
  "$card" "$card" >"$work/program/Zelvan.ini"

# The owners' Japanese Windows, where the build made the locale (the system's own dialogs
# then speak Japanese too).
locale=()
if [[ -f "$win/locales/ja_JP.UTF-8/LC_CTYPE" ]]; then
  locale=(env LOCPATH="$win/locales" LC_ALL=ja_JP.UTF-8)
fi
shots() {
  "${locale[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" \
    wine "$win/win32-shots.exe" "$(windows_path "$work/program/zelvan.exe")" \
    "$(windows_path "$out")" "$@"
}
ZELVAN_CARD_HOST=127.0.0.1:9 shots "$card" "${servo_log[@]}"

# The card road: a card that sends one byte every 20 ms keeps the opening read waiting.
"$linux/fake-card" --root "$work/card" --misbehave drip=20 --time-limit 120 >"$work/port" &
card_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/port" ]] && break
  sleep 0.05
done
printf '[REMOTE]\r\nFLASH_AIR=1\r\n' >"$work/program/Zelvan.ini"
ZELVAN_CARD_HOST="127.0.0.1:$(head -n 1 "$work/port")" no_proxy=127.0.0.1 shots --busy
