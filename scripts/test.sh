#!/usr/bin/env bash
# Builds everything and runs every test: the normal build with the window tests and the core
# tests once more in random order, then the core tests under AddressSanitizer +
# UndefinedBehaviorSanitizer, and the threaded ones under ThreadSanitizer. Any failure or
# sanitizer report fails the run, and so does a run that takes too long (a hang).
# JOBS sets the build's parallel jobs (default: every processor), SEED the order of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS="${JOBS:-$(nproc)}"

# A test program that hangs is ended (then killed) and counts as failed.
run_limited() {
    local seconds=$1
    shift
    if ! timeout --kill-after=30 "$seconds" "$@"; then
        echo "failed or timed out after ${seconds}s: $*" >&2
        return 1
    fi
}

scripts/setup.sh build -DBRISVANE_WERROR=ON
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600)

# ctest runs each core test in a process of its own; here they share one, in an order of the
# run's own, twice. SEED=N repeats an order (the second round uses N + 1).
SEED="${SEED:-$((RANDOM % 99999 + 1))}"
echo "== core tests in random order (SEED=$SEED) =="
run_limited 900 build/core_tests --gtest_shuffle --gtest_random_seed="$SEED" --gtest_repeat=2 \
    --gtest_brief=1

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRISVANE_WITH_UI=OFF -DBRISVANE_WITH_BENCH=OFF \
    -DBRISVANE_SANITIZE=address,undefined -DBRISVANE_WERROR=ON >/dev/null
cmake --build build-asan -j "$JOBS" --target core_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_limited 1800 build-asan/core_tests --gtest_shuffle --gtest_random_seed="$SEED" \
    --gtest_brief=1

echo "== threaded core tests under ThreadSanitizer =="
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DBRISVANE_WITH_UI=OFF -DBRISVANE_WITH_BENCH=OFF \
    -DBRISVANE_SANITIZE=thread -DBRISVANE_WERROR=ON >/dev/null
cmake --build build-tsan -j "$JOBS" --target core_tests
TSAN_OPTIONS=halt_on_error=1 run_limited 1200 build-tsan/core_tests --gtest_shuffle \
    --gtest_random_seed="$SEED" --gtest_brief=1 \
    --gtest_filter='*Thread*:Hosts*:HostLookup*:RequestQueue*:NameCache*'
