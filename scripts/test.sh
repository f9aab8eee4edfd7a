#!/usr/bin/env bash
# Builds everything and runs every test: the normal build with the window tests, then the core
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded ones under
# ThreadSanitizer. Any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="$(nproc)"

scripts/setup.sh build -DBRISVANE_WERROR=ON
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600)

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRISVANE_WITH_UI=OFF -DBRISVANE_WITH_BENCH=OFF \
    -DBRISVANE_SANITIZE=address,undefined -DBRISVANE_WERROR=ON >/dev/null
cmake --build build-asan -j "$JOBS" --target core_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    build-asan/core_tests --gtest_brief=1

echo "== threaded core tests under ThreadSanitizer =="
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DBRISVANE_WITH_UI=OFF -DBRISVANE_WITH_BENCH=OFF \
    -DBRISVANE_SANITIZE=thread -DBRISVANE_WERROR=ON >/dev/null
cmake --build build-tsan -j "$JOBS" --target core_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/core_tests --gtest_brief=1 \
    --gtest_filter='*Thread*:Hosts*:HostLookup*:RequestQueue*:NameCache*'
