#!/bin/bash
# Builds the fuzz targets with clang and runs each for the given seconds
# (default 60); prints executions and crashes per target.
set -uo pipefail
seconds=${1:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
CXX=${FUZZ_CXX:-clang++-14} cmake -S "$top" -B "$build" -DTRAVO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j4 >/dev/null || { cmake --build "$build" 2>&1 | tail -20; exit 1; }
status=0
printf '%-22s %12s %8s\n' target executions crashes
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  corpus="$top/fuzz/corpus/$name"
  work=$(mktemp -d)
  mkdir -p "$corpus"
  log="$work/log"
  (cd "$work" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$work" "$corpus" >"$log" 2>&1)
  result=$?
  runs=$(grep -oE 'Done [0-9]+ runs' "$log" | tail -1 | grep -oE '[0-9]+')
  crashes=$(ls "$work" | grep -cE '^(crash|leak|timeout|oom)-' || true)
  [ $result -ne 0 ] && [ "$crashes" -eq 0 ] && crashes=1
  printf '%-22s %12s %8s\n' "$name" "${runs:-0}" "$crashes"
  if [ "$crashes" -ne 0 ]; then
    status=1
    grep -E 'ERROR|SUMMARY|==[0-9]+==' "$log" | head -5
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$top/fuzz/" 2>/dev/null || true
  fi
  rm -rf "$work"
done
exit $status
