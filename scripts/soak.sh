#!/usr/bin/env bash
# The long runs for before a release: the random-key monkey over the whole
# program, two monkeys on one folder at once, the crash soak (the real
# program killed at random moments) and the key decoder fed random bytes.
# Each prints its seed; a failure prints what repeats it.
#
# Usage: scripts/soak.sh [--keys N] [--pair-seconds N] [--kills N] [--first-starts N] [--strings N] [--seed S] [--sanitize]
#   --keys N          random keys for the monkey, shared by its three walks (default 1200000)
#   --pair-seconds N  how long two walks go on at once on one folder (default 300)
#   --kills N         kills among adds, renames and deletes (default 100)
#   --first-starts N  kills during a first start in a new folder (default 50)
#   --strings N       random byte strings into the key decoder (default 2000000)
#   --seed S          the seed of every part (default: a random one, printed)
#   --sanitize        build and run with AddressSanitizer and UBSan, in build-sanitize/
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

keys=1200000 pair_seconds=300 kills=100 first_starts=50 strings=2000000 seed="" sanitize=0
while [ $# -gt 0 ]; do
  case "$1" in
    --keys) keys="$2"; shift 2 ;;
    --pair-seconds) pair_seconds="$2"; shift 2 ;;
    --kills) kills="$2"; shift 2 ;;
    --first-starts) first_starts="$2"; shift 2 ;;
    --strings) strings="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --sanitize) sanitize=1; shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
[ -n "$seed" ] || seed=$(( (RANDOM << 30) | (RANDOM << 15) | RANDOM ))
echo "soak: seed $seed"

"$top/scripts/deps.sh" test
build="$top/build-test"
flags=()
if [ "$sanitize" -eq 1 ]; then
  build="$top/build-sanitize"
  flags=(-DINV_SANITIZE=ON)
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINV_WERROR=ON -DINV_TESTS=ON "${flags[@]}" >/dev/null
cmake --build "$build" --target inv test_monkey test_crash test_terminal

logs="$(mktemp -d "${TMPDIR:-/tmp}/inv-soak.XXXXXX")"
if [ "$sanitize" -eq 1 ]; then
  # Reports of the program in tmux go to files, since its terminal is gone.
  export ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1"
  # The font libraries' caches that Pango fills once a process are no leaks.
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp"
  export UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1:halt_on_error=1"
fi
tests="$build/tests"
failed=0

echo "soak: the monkey, $keys keys in three walks"
pids=()
for walk in 0 1 2; do
  INV_MONKEY_SEED="$seed" INV_MONKEY_KEYS=$(( keys / 3 )) INV_MONKEY_SECONDS=1000000 \
    INV_MONKEY_HANG_SECONDS=$(( sanitize ? 120 : 30 )) \
    "$tests/test_monkey" --gtest_filter="Walks/Monkey.*/$walk" >"$logs/monkey-$walk.log" 2>&1 &
  pids+=($!)
done
for walk in 0 1 2; do
  if wait "${pids[$walk]}"; then
    grep -h "^monkey walk $walk:" "$logs/monkey-$walk.log" | tail -1
  else
    failed=1
    cat "$logs/monkey-$walk.log"
  fi
done

echo "soak: two monkeys on one folder for $pair_seconds seconds"
if ! INV_MONKEY_SEED="$seed" INV_TWO_MONKEYS_SECONDS="$pair_seconds" INV_MONKEY_HANG_SECONDS=$(( sanitize ? 120 : 30 )) \
    "$tests/test_monkey" --gtest_filter='TwoMonkeys.*' >"$logs/two-monkeys.log" 2>&1; then
  failed=1
  cat "$logs/two-monkeys.log"
else
  grep -h "^two monkeys:" "$logs/two-monkeys.log"
fi

echo "soak: the crash soak, $kills kills and $first_starts first starts"
if ! INV_SOAK_SEED="$seed" INV_SOAK_KILLS="$kills" INV_SOAK_FIRST_STARTS="$first_starts" \
    "$tests/test_crash" >"$logs/crash.log" 2>&1; then
  failed=1
  cat "$logs/crash.log"
else
  grep -h "^crash soak:" "$logs/crash.log"
fi

echo "soak: the key decoder, $strings random byte strings"
if ! INV_FUZZ_SEED="$seed" INV_FUZZ_STRINGS="$strings" \
    "$tests/test_terminal" --gtest_filter='KeyDecoderFuzz.*' >"$logs/fuzz.log" 2>&1; then
  failed=1
  cat "$logs/fuzz.log"
fi

for report in "$logs"/asan.* "$logs"/ubsan.*; do
  [ -e "$report" ] || continue
  failed=1
  echo "soak: a sanitizer report, $report:"
  cat "$report"
done

if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED (seed $seed; the logs are in $logs)"
  exit 1
fi
rm -rf "$logs"
echo "soak: passed (seed $seed)"
