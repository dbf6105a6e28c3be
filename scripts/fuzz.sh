#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan) and runs each of them for a
# while, starting from its seed folders; fails when any target finds a crash, a leak, undefined
# behaviour, a timeout or runaway memory.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default: 60 seconds, every target)
# Environment: FUZZ_JOBS (fuzzing processes per target, default 1), FUZZ_KEEP=1 keeps
# the corpus that each run grows in build/fuzz/corpus/<target> for the next run.
# Findings are written to build/fuzz/findings/<target>/ and named in the output; a finding is
# reproduced with: build/fuzz/bin/fuzz/fuzz_<target> <file>
set -u -o pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
SECONDS_PER_TARGET="${1:-60}"
shift $(($# > 0 ? 1 : 0))
BIN="$ROOT/build/fuzz/bin/fuzz"
WORK="$ROOT/build/fuzz"

cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j"${JOBS:-2}" || exit 1

if [ $# -gt 0 ]; then TARGETS=("$@"); else mapfile -t TARGETS <"$BIN/targets.txt"; fi

failed=0
for target in "${TARGETS[@]}"; do
  [ -n "$target" ] || continue
  program="$BIN/fuzz_$target"
  if [ ! -x "$program" ]; then
    echo "fuzz: no target $target" >&2
    failed=1
    continue
  fi
  corpus="$WORK/corpus/$target"
  findings="$WORK/findings/$target"
  [ "${FUZZ_KEEP:-0}" = 1 ] || rm -rf "$corpus"
  # Findings of an earlier run are not this run's: they were reported then.
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  mapfile -t seeds <"$BIN/$target.seeds"
  log="$WORK/$target.log"
  parallel=()
  [ "${FUZZ_JOBS:-1}" -gt 1 ] && parallel=(-fork="$FUZZ_JOBS")
  # One input may take at most 10 s and 2 GiB; whatever it tries beyond that is a finding.
  "$program" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
    "${parallel[@]}" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}')"
  cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)"
  found="$(find "$findings" -type f | wc -l)"
  if [ "$rc" -ne 0 ] || [ "$found" -gt 0 ]; then
    echo "fuzz $target: FAILED (exit $rc, $found findings in $findings), $runs runs, $cov"
    grep -E 'ERROR: |runtime error|SUMMARY' "$log" | head -n 5
    failed=1
  else
    echo "fuzz $target: ok, $runs runs in ${SECONDS_PER_TARGET}s, $cov"
  fi
done
exit "$failed"
