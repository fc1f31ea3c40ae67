#!/usr/bin/env bash
# Shows that the Windows build's HTTP client (WinINet, run under Wine) puts the same request
# lines, queries, Content-Type and Content-Length lines and bodies on the wire as the Linux
# build's (libcurl). Each sends the card road's kinds of request (tools/card-requests) to the
# Linux fake card on 127.0.0.1, one after the other on the same port, and the two request logs
# are compared; the header lines each HTTP client adds of its own are listed where they differ.
#
#   scripts/compare-card-requests.sh [LINUX_BUILD [WINDOWS_BUILD]]   (build-lx, build-win)
#
# Both builds must have built card-requests (and the Linux one fake-card). Wine runs in the
# Japanese locale the Windows build made for its card tests (WINDOWS_BUILD/locales), the code
# page of a Japanese Windows.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
linux=$(realpath "${1:-build-lx}")
windows=$(realpath "${2:-build-win}")
work=$(mktemp -d)
cleanup() {
  local dir
  for dir in "$work"/*/; do
    [[ -d "$dir" ]] && stop_card "$(basename "$dir")"
  done
  rm -rf "$work"
}
trap cleanup EXIT

# run_card NAME PORT: a fake card serving a folder of its own on PORT (0: any free one), until
# stop_card NAME; prints its port.
run_card() {
  local dir=$work/$1
  mkdir -p "$dir/card"
  printf 'STARTUP' >"$dir/card/STARTUP.XML"
  printf 'CHARA-01' >"$dir/card/性格.LOG"
  "$linux/fake-card" --root "$dir/card" --log "$dir/requests.log" --port "$2" \
    --port-file "$dir/port" --stop-file "$dir/stop" --time-limit 60 >/dev/null 2>"$dir/stderr.txt" &
  for _ in $(seq 100); do
    [[ -s "$dir/port" ]] && break
    sleep 0.05
  done
  cat "$dir/port"
}
stop_card() {
  touch "$work/$1/stop"
  for _ in $(seq 100); do
    [[ -e "$work/$1/port" ]] || break
    sleep 0.05
  done
}

port=$(run_card linux 0)
echo "== Linux client (libcurl)"
"$linux/card-requests" send "127.0.0.1:$port"
stop_card linux
run_card windows "$port" >/dev/null
echo "== Windows client (WinINet under Wine)"
WINEDEBUG=-all LOCPATH="$windows/locales" LC_ALL=ja_JP.UTF-8 \
  wine "$windows/card-requests.exe" send "127.0.0.1:$port"
stop_card windows

echo "== requests as the fake card logged them (first: Linux, second: Windows)"
"$linux/card-requests" compare "$work/linux/requests.log" "$work/windows/requests.log"
