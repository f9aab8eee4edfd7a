#!/usr/bin/env bash
# Runs clang-tidy with the project's checks (.clang-tidy) over the Qt-free core.
# Usage: scripts/tidy.sh [BUILD_DIR]   (a configured build folder with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
git ls-files 'src/*.cpp' | grep -v -e '/qt/' -e 'UnicodeToEucTable' |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$BUILD_DIR" --quiet
