#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its ratios against a baseline
# measured in the same run. INV_BENCH_ITEMS sets the size of the large files.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" bench
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DINV_TESTS=OFF -DINV_BENCH=ON >/dev/null
cmake --build "$top/build-bench"
cd "$(mktemp -d)"
for b in "$top"/build-bench/bench/*_bench; do
  [ -x "$b" ] && "$b"
done
