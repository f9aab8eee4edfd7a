#!/usr/bin/env bash
# Makes the README's screenshots: both windows on the bundled sample log, under Xvfb.
# Usage: scripts/screenshots.sh [OUT_DIR]   (default docs/screenshots; builds when needed)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
mkdir -p "$out"
exe=build/brisvane
[ -x "$exe" ] || scripts/setup.sh build

disp=:$((100 + RANDOM % 100))
Xvfb "$disp" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
home=$(mktemp -d)
bpid=""
finish() {
    # The program saves its settings as it ends: let it finish before its folder goes.
    if [ -n "$bpid" ]; then
        kill "$bpid" 2>/dev/null || true
        wait "$bpid" 2>/dev/null || true
    fi
    kill "$xpid" 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT
export DISPLAY=$disp
sleep 1

# A window whose title matches $1, once it is mapped.
window_named() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "screenshots: no window '$1'" >&2; exit 1; }
    echo "$id"
}

BRISVANE_HOME=$home LC_ALL=C.UTF-8 "$exe" samples/access.log >/dev/null 2>&1 &
bpid=$!
viewer=$(window_named '^Brisvane')
sleep 1.5
import -window "$viewer" "$out/viewer.png"

# The Statistics button (Alt+S) shows the statistics window and counts the log.
xdotool windowfocus --sync "$viewer" key alt+s
stats=$(window_named '^Quenmark')
sleep 2
import -window "$stats" "$out/statistics.png"
echo "screenshots: $out/viewer.png $out/statistics.png"
