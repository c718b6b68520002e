#!/usr/bin/env bash
# Builds inv and starts it in its working directory.
# Usage: scripts/run.sh [working-directory]   (default: ~/.local/share/inv)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" run
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINV_TESTS=OFF >/dev/null
cmake --build "$top/build" --target inv
dir="${1:-${XDG_DATA_HOME:-$HOME/.local/share}/inv}"
mkdir -p "$dir"
cd "$dir"
exec "$top/build/inv"
