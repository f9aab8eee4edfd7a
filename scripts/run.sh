#!/usr/bin/env bash
# Builds the program and starts it, on the bundled sample log unless a file or pattern is given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ $# -eq 0 ]; then
    set -- "$PWD/samples/access.log"
fi
exec build/brisvane "$@"
