#!/usr/bin/env bash
# Builds inv with warnings as errors and runs every test (unit, headless
# scenarios, end-to-end in tmux).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" test
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINV_WERROR=ON -DINV_TESTS=ON >/dev/null
cmake --build "$top/build-test"
ctest --test-dir "$top/build-test" --output-on-failure -j "$(nproc)"
