#!/bin/bash
# Start-up of programs against a yardstick, on the current X display (run it under Xvfb):
# all of them are started in turn, RUNS rounds, each with measure-startup.sh, so every one
# sees the same display and the same load. Prints each program's median time to its first
# window and median peak memory, with its ratio to the yardstick's.
#
# usage: compare-startup.sh RUNS YARDSTICK PROGRAM...
set -eu
runs=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for _ in $(seq "$runs"); do
  i=0
  for program in "$@"; do
    "$here/measure-startup.sh" 1 "$program" >>"$work/$i"
    i=$((i + 1))
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

i=0
for program in "$@"; do
  ms=$(awk '{ print $1 }' "$work/$i" | median)
  kb=$(awk '{ print $3 }' "$work/$i" | median)
  if [ "$i" -eq 0 ]; then
    base_ms=$ms
    base_kb=$kb
  fi
  awk -v p="$program" -v ms="$ms" -v kb="$kb" -v bms="$base_ms" -v bkb="$base_kb" -v n="$runs" \
    'BEGIN { printf "%7.1f ms %7d kB  %5.2f x time %5.2f x memory  %s (median of %d)\n",
             ms, kb, ms / bms, kb / bkb, p, n }'
  i=$((i + 1))
done
