#!/usr/bin/env bash
# Builds inv and starts it; the arguments go to the program.
# Usage: scripts/run.sh [--dir DIRECTORY | DIRECTORY]
#   (the working directory; default $XDG_DATA_HOME/inv, else ~/.local/share/inv,
#   which the program itself chooses and makes)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" run
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINV_TESTS=OFF >/dev/null
cmake --build "$top/build" --target inv
exec "$top/build/inv" "$@"
