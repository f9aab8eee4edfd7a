#!/usr/bin/env bash
# Builds everything and runs every test: the normal build with the window tests and the core
# tests once more in random order, then the core tests under AddressSanitizer +
# UndefinedBehaviorSanitizer, the threaded ones under ThreadSanitizer, and each fuzz target for
# a few seconds. Any failure or sanitizer report fails the run, and so does a run that takes too
# long (a hang).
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

echo "== source format (clang-format) =="
# shellcheck disable=SC2046
clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h' | grep -v UnicodeToEucTable)

scripts/setup.sh build -DBRISVANE_WERROR=ON
CTEST_LOG="$(mktemp)"
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600) | tee "$CTEST_LOG"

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

echo "== fuzz targets, a few seconds each from their seed corpora =="
# clang's libFuzzer in a build folder of its own. New inputs go to a scratch folder, so the
# kept corpora in fuzz/corpus/ change only when someone adds to them on purpose.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DBRISVANE_WITH_UI=OFF -DBRISVANE_WITH_BENCH=OFF \
    -DBRISVANE_WITH_FUZZ=ON >/dev/null
FUZZ_TARGETS=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$JOBS" --target $FUZZ_TARGETS
FUZZ_SCRATCH="$(mktemp -d)"
trap 'rm -rf "$FUZZ_SCRATCH" "$CTEST_LOG"' EXIT
for target in $FUZZ_TARGETS; do
    mkdir -p "$FUZZ_SCRATCH/$target"
    echo "-- $target"
    status=0
    (cd "$FUZZ_SCRATCH" && timeout 120 "$OLDPWD/build-fuzz/fuzz/$target" -max_total_time=4 \
        -timeout=10 -rss_limit_mb=2048 "$target" "$OLDPWD/fuzz/corpus/$target" \
        >"$target.log" 2>&1) || status=$?
    grep -E '^#[0-9]+[[:space:]]+DONE' "$FUZZ_SCRATCH/$target.log" || true
    if [ "$status" -ne 0 ]; then
        # The failing input (crash-*, leak-*, timeout-*, oom-*) is kept for a look.
        tail -n 40 "$FUZZ_SCRATCH/$target.log"
        mkdir -p build-fuzz/failures
        cp "$FUZZ_SCRATCH"/crash-* "$FUZZ_SCRATCH"/leak-* "$FUZZ_SCRATCH"/timeout-* \
            "$FUZZ_SCRATCH"/oom-* build-fuzz/failures/ 2>/dev/null || true
        echo "$target failed (status $status); inputs in build-fuzz/failures/"
        exit 1
    fi
done

# One closing line for the whole run (every step above has passed, or the script has stopped).
total=$(grep -Eo 'tests failed out of [0-9]+' "$CTEST_LOG" | grep -Eo '[0-9]+$')
skipped=$(grep -c '(Skipped)' "$CTEST_LOG" || true)
echo "all steps: $((total - skipped)) passed, 0 failed, $skipped skipped"
