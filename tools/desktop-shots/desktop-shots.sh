#!/bin/bash
# Photographs the editor as a user meets it, on the current X display: run it under Xvfb with
# a window manager, for example
#   Xvfb :77 -screen 0 1280x1024x24 & DISPLAY=:77 openbox &
#   DISPLAY=:77 tools/desktop-shots/desktop-shots.sh build /tmp/shots
# The fake card plays a silent card and a refusing one, on 127.0.0.1 only.
set -eu
build=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
shots="$build/tools/desktop-shots/qt-desktop-shots"
work=$(mktemp -d)
card_pid=
stop_card() {
  if [ -n "$card_pid" ]; then
    kill "$card_pid" 2>/dev/null || true
    wait "$card_pid" 2>/dev/null || true
    card_pid=
  fi
}
trap 'stop_card; rm -rf "$work"' EXIT

# Starts the fake card misbehaving as asked; sets card_host.
start_card() {
  mkdir -p "$work/root"
  "$build/fake-card" --root "$work/root" --misbehave "$1" --time-limit 300 >"$work/port" \
    2>"$work/card.log" &
  card_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.05
  done
  card_host="127.0.0.1:$(head -n 1 "$work/port")"
}

start_card hang
ZELVAN_CARD_HOST=$card_host no_proxy=127.0.0.1 "$shots" busy "$out"
stop_card

start_card refuse
ZELVAN_CARD_HOST=$card_host no_proxy=127.0.0.1 "$shots" message "$out"
stop_card

# The desktop's language must not reach the toolkit's own buttons.
LANG=C LC_ALL=C LANGUAGE= "$shots" question "$out"
"$shots" file-dialog "$out"
