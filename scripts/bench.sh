#!/usr/bin/env bash
# Builds and runs every benchmark in bench/. Each prints its ratios against
# their bounds and exits non-zero when one is missed; this script then names
# the benchmarks that missed and exits 1. INV_BENCH_ITEMS sets the size of the
# large files (default 1,000,000). See bench/README.md.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" bench
# The build the run command makes, so the figures are what a user gets.
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINV_WERROR=ON -DINV_TESTS=OFF -DINV_BENCH=ON >/dev/null
cmake --build "$top/build-bench"

work="$(mktemp -d)"
# The large files, built once in this run and copied by every benchmark that needs the same.
export INV_BENCH_CACHE="$work/cache"
trap 'rm -rf "$work"' EXIT
cd "$work"
missed=()
for b in "$top"/build-bench/bench/*_bench; do
  [ -x "$b" ] || continue
  start=$SECONDS
  if ! "$b"; then missed+=("$(basename "$b")"); fi
  echo "($(basename "$b"): $((SECONDS - start)) s)"
  echo
done
if [ ${#missed[@]} -gt 0 ]; then
  echo "bench: bounds missed in: ${missed[*]}"
  exit 1
fi
echo "bench: every bound held"
