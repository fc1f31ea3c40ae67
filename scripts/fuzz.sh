#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# in a build folder of their own and runs each for a while from our generated seeds.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--build DIR] [TARGET...]
#
# --seconds N  how long each target runs (default 30)
# --jobs N     how many targets run at the same time (default 1)
# --build DIR  the build folder (default build-fuzz)
# TARGET...    only these targets (default: all)
#
# The corpus grows in DIR/fuzz/corpus/TARGET from run to run. An input that breaks a property
# or trips a sanitizer is kept as DIR/fuzz/findings/TARGET-crash-*; run the target on that file
# to see the report again. Prints one line per target (executions, coverage, findings) and
# fails when any target found something.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

seconds=30
build="build-fuzz"
parallel=1
targets=()
while (($#)); do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --jobs) parallel=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

if [[ ! -f $build/CMakeCache.txt ]]; then
  bash scripts/install-packages.sh clang libclang-rt-14-dev
  # shellcheck disable=SC2086  # ZELVAN_CMAKE_ARGS may hold several arguments
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DZELVAN_FUZZ=ON \
    -DZELVAN_WITH_QT=OFF -DZELVAN_BUILD_TESTS=OFF -DZELVAN_BUILD_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ZELVAN_CMAKE_ARGS:-}
fi
cmake --build "$build" --target zelvan_fuzzers -j "$(nproc 2>/dev/null || echo 2)"

fuzz=$build/fuzz
if ((${#targets[@]} == 0)); then mapfile -t targets < "$fuzz/targets.txt"; fi
# Seeds of this run's own, so two runs side by side do not pull them from under each other.
seeds=$(mktemp -d "${TMPDIR:-/tmp}/zelvan-fuzz-seeds.XXXXXX")
trap 'rm -rf "$seeds"' EXIT
"$fuzz/fuzz-seeds" "$seeds"
mkdir -p "$fuzz/findings" "$fuzz/logs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run_target TARGET: one run, its summary line (and what it found) into logs/TARGET.summary.
run_target() {
  local target=$1 corpus=$fuzz/corpus/$1 log=$fuzz/logs/$1.log status=0
  mkdir -p "$corpus" "$seeds/$target"
  "$fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$fuzz/findings/$target-" "$corpus" "$seeds/$target" \
    >"$log" 2>&1 || status=$?
  local executions coverage cov ft
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -E '^#[0-9]+' "$log" | tail -1 |
    sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/p')
  read -r cov ft <<<"${coverage:-? ?}"
  {
    printf '%-24s %8s %12s %8s %8s %8s\n' "$target" "$seconds" "${executions:-?}" "$cov" "$ft" \
      $((status != 0))
    if ((status != 0)); then
      grep -E 'property broken|ERROR: |SUMMARY: |Test unit written' "$log" | sed 's/^/    /' || true
    fi
  } >"$fuzz/logs/$target.summary"
  echo "$status" >"$fuzz/logs/$target.status"
}

# Up to --jobs targets at a time.
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n; done
  run_target "$target" &
done
wait

printf '%-24s %8s %12s %8s %8s %8s\n' target seconds executions cov ft findings
failed=0
for target in "${targets[@]}"; do
  cat "$fuzz/logs/$target.summary"
  [[ $(cat "$fuzz/logs/$target.status") == 0 ]] || failed=1
done
exit "$failed"
