#!/usr/bin/env bash
# Installs every Debian package the project needs (when missing), then configures and builds.
# Usage: scripts/setup.sh [BUILD_DIR [extra cmake args...]]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format libclang-rt-14-dev
    xvfb xauth xdotool imagemagick fonts-ipafont-gothic
)

. scripts/install-packages.sh
install_missing_packages setup "${PACKAGES[@]}"

BUILD_DIR="${1:-build}"
shift || true
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
