#!/usr/bin/env bash
# Runs the same editor scripts through zelvan-drive (Linux) and zelvan-drive.exe (Windows,
# under Wine), each on its own copy of the sample card in a folder with a Japanese name, and
# compares what they did:
#   - the whole transcripts, once the Windows form of the work folder is mapped to the POSIX
#     one and "\" to "/";
#   - Zelvan.ini, mapped the same way;
#   - every file of the card, byte for byte;
#   - on the card road (each side against its own Linux fake card on 127.0.0.1), the request
#     lines the card received.
#
#   scripts/compare-transcripts.sh [LINUX_BUILD [WINDOWS_BUILD]]
#
# The builds default to build/ and build-win/ (scripts/windows-build.sh); the Linux one gives
# zelvan-drive, fake-card and make-sample-card. Exits 1 on the first difference, after
# printing it. With ZELVAN_COMPARE_KEEP=1 the work folder stays for a look.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
linux=$(cd "${1:-$root/build}" && pwd)
windows=$(cd "${2:-$root/build-win}" && pwd)

export WINEPREFIX="$windows/.wine" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || wine=wine
# As on the owners' Japanese Windows (the locale the suites' CMake list makes).
japanese=()
[[ -d "$windows/locales/ja_JP.UTF-8" ]] && japanese=(LOCPATH="$windows/locales" LC_ALL=ja_JP.UTF-8)

work=$(mktemp -d /tmp/zelvan-compare.XXXXXX)
cards=()
cleanup() {
  local stop
  for stop in "${cards[@]}"; do : >"$stop"; done
  sleep 0.5
  if [[ -n "${ZELVAN_COMPARE_KEEP:-}" ]]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# The scripts, with ROOT for the card folder and / between folders; each side fills in its own
# form. NAME: script lines. A name starting with "card-" runs on the card road.
declare -A scripts
scripts[read-edit-write-close]='file ROOT/STARTUP.XML
click 4
show 1004
type 1004 40
spin 1007 up 3
click 5
type 1008 -20
doc
answer yes
close'
scripts[value-set-switch]='file ROOT/STARTUP.XML
click 4
click 1045
show 1004
type 1004 -900
answer no
click 1046
show 1004
click 5
click 1044
show 1004
doc'
scripts[import]='file ROOT/STARTUP.XML
click 4
file ROOT/ソラン/base/STARTUP.XML
click 12
show 1004
show 1000
click 5
doc'
scripts[start-program-cp932-name]='file ROOT/STARTUP.XML
click 4
file ROOT/ソラン/base/表ソ.KPX
click 13
file ROOT/STARTUP.XML
click 4
doc'
scripts[character-and-servo-log]='file ROOT/STARTUP.XML
click 4
click 7
file ROOT/性格.LOG
click 4
click 1005
click 5
file ROOT/ADDON/サーボ01.LOG
click 9
click 1004
click 1
doc
answer no
close'
scripts[card-read-write]='show 1004
type 1004 41
click 5
click 7
click 1004
click 5
doc'

run_side() {  # SIDE NAME
  local side=$1 name=$2 dir="$work/$1/$2"
  local card="$dir/カード" form sep
  mkdir -p "$dir"
  "$linux/make-sample-card" "$card" >/dev/null
  # A second STARTUP.XML to import from, of the other layout.
  "$linux/make-sample-card" "$dir/layout-b" --layout B >/dev/null
  cp "$dir/layout-b/STARTUP.XML" "$card/ソラン/base/STARTUP.XML"
  rm -rf "$dir/layout-b"
  if [[ $side == linux ]]; then
    form=$card
    sep=/
  else
    form=$("$wine" winepath.exe -w "$card" 2>/dev/null | tr -d '\r')
    sep='\'
  fi
  local text=${scripts[$name]//\//$sep}
  text=${text//ROOT/$form}
  printf '%s\n' "$text" >"$dir/台本.txt"
  : >"$dir/Zelvan.ini"
  local host=()
  if [[ $name == card-* ]]; then
    printf '[REMOTE]\nFLASH_AIR=1\n' >"$dir/Zelvan.ini"
    "$linux/fake-card" --root "$card" --log "$dir/requests.log" --port-file "$dir/port" \
      --stop-file "$dir/stop" --time-limit 60 >/dev/null &
    cards+=("$dir/stop")
    local waited=0
    until [[ -s "$dir/port" ]] || ((waited++ > 100)); do sleep 0.05; done
    host=(ZELVAN_CARD_HOST="127.0.0.1:$(head -1 "$dir/port")")
  fi
  (
    cd "$dir"
    if [[ $side == linux ]]; then
      env "${host[@]}" "$linux/zelvan-drive" --ini Zelvan.ini 台本.txt >out.txt 2>err.txt
    else
      env "${host[@]}" "${japanese[@]}" "$wine" "$windows/zelvan-drive.exe" --ini Zelvan.ini \
        台本.txt >out.txt 2>err.txt
    fi
    echo $? >status
  ) || true
  if [[ $name == card-* ]]; then
    : >"$dir/stop"
    local waited=0
    while [[ -e "$dir/port" ]] && ((waited++ < 100)); do sleep 0.05; done
  fi
}

# One wineserver for all the runs; Wine's services started apart, on /dev/null.
wineserver -w
wineserver -p
wineboot </dev/null >/dev/null 2>&1 || true

status=0
for name in $(printf '%s\n' "${!scripts[@]}" | sort); do
  run_side linux "$name"
  run_side windows "$name"
  windows_card=$("$wine" winepath.exe -w "$work/windows/$name/カード" 2>/dev/null | tr -d '\r')
  if python3 - "$work/linux/$name" "$work/windows/$name" "$windows_card" <<'EOF'; then
import os, re, sys

linux, windows, windows_card = sys.argv[1:4]
linux_card = os.path.join(linux, "カード")
problems = []

def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()

# In a transcript a backslash is escaped; in Zelvan.ini it stands as it is.
def mapped(text, escaped):
    form = windows_card.replace("\\", "\\\\") if escaped else windows_card
    text = text.replace(form, linux_card)
    return text.replace("\\\\" if escaped else "\\", "/")

for name, escaped in (("out.txt", True), ("Zelvan.ini", False), ("status", False)):
    a = read(os.path.join(linux, name)).decode("utf-8")
    b = mapped(read(os.path.join(windows, name)).decode("utf-8"), escaped)
    if a != b:
        problems.append(f"{name} differs:\n--- linux\n{a}--- windows\n{b}")
for side in (linux, windows):
    err = read(os.path.join(side, "err.txt")).decode("utf-8")
    if err:
        problems.append(f"{side}: {err}")

def files(card):
    found = {}
    for folder, _, names in os.walk(card):
        for n in names:
            path = os.path.join(folder, n)
            found[os.path.relpath(path, card)] = read(path)
    return found

if files(linux_card) != files(os.path.join(windows, "カード")):
    problems.append("the card folders differ")

def request_lines(side):
    log = os.path.join(side, "requests.log")
    if not os.path.exists(log):
        return []
    data, lines, at = read(log), [], 0
    while at < len(data):
        end = data.index(b"\n", at)
        head = data[at:end].decode()
        at = end + 1
        if head.startswith("#request "):
            size = int(head.split()[1])
            line = data[at:at + size].split(b"\r\n", 1)[0]
            # The upload's time stamp is the clock's, two seconds a step.
            lines.append(re.sub(rb"FTIME=0x[0-9A-Fa-f]+", b"FTIME=...", line))
            at += size
    return lines

if request_lines(linux) != request_lines(windows):
    problems.append(f"request lines differ: {request_lines(linux)} / {request_lines(windows)}")

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
EOF
    lines=$(wc -l <"$work/linux/$name/out.txt")
    echo "same: $name ($lines lines)"
  else
    echo "DIFFERENT: $name"
    status=1
  fi
done
wineserver -k || true
exit $status
