#!/usr/bin/env bash
# Photographs zelvan.exe under Wine on a virtual display (Xvfb): the main window loaded from a
# synthetic card, the About box, the options window (130), the character settings (129), the
# file dialog and the servo selection (131), and the close question.
#   tools/win32-shots/win32-shots.sh BUILD_WIN BUILD_LINUX OUTPUT_FOLDER [SERVO_LOG_NAME]
# BUILD_WIN is the Windows build (zelvan.exe, win32-shots.exe), BUILD_LINUX a Linux build
# (make-sample-card). The Wine prefix is BUILD_WIN/wine-prefix-x11, with the Japanese font.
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
trap 'rm -rf "$work"' EXIT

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

xvfb-run -a -s "-screen 0 1280x1024x24" \
  wine "$win/win32-shots.exe" "$(windows_path "$work/program/zelvan.exe")" \
  "$(windows_path "$out")" "$card" "${servo_log[@]}"
