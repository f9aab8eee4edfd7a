#!/usr/bin/env bash
# Times one day into sessions against Webalizer on a file holding just that day: the newest day
# of the generated 250 MB 7-day log (about 36 MB), cut into a file of its own. Each round runs
# Webalizer and then `brisvane-cli sessions` on that file (and BASE_CLI, when given, right
# after), so that every pair shares the machine's load; prints each round and the medians.
# Not part of CI.
# Usage: bench/compare_day_webalizer.sh [BUILD_DIR]   (a Release build: -DCMAKE_BUILD_TYPE=Release)
# ROUNDS=n rounds (default 9). BASE_CLI=path times another brisvane-cli too (an older build).
# CORES=list runs every tool on those processors only (taskset -c list).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${1:-build}"
ROUNDS="${ROUNDS:-9}"
LOG=/tmp/brisvane_bench_250mb_7d.log # what ensureBenchLog(250) makes
DAY=/tmp/brisvane_bench_250mb_7d_day7.log
MB=250

. scripts/install-packages.sh
install_missing_packages compare webalizer

cmake --build "$BUILD_DIR" -j4 --target brisvane-cli brisvane-loggen >/dev/null
CLI="$BUILD_DIR/brisvane-cli"

size=$(stat -c %s "$LOG" 2>/dev/null || echo 0)
if [ "$size" -lt $((MB * 1000000)) ] || [ "$size" -ge $((MB * 1000000 + 65536)) ]; then
    echo "compare: generating $LOG"
    part=$(mktemp "$LOG.XXXXXX")
    "$BUILD_DIR/bench/brisvane-loggen" "$part" "$MB" --days 7 >/dev/null
    mv "$part" "$LOG"
fi
if [ ! -s "$DAY" ] || [ "$DAY" -ot "$LOG" ]; then
    # The generated days are in time order: the last day runs from its first line to the end.
    part=$(mktemp "$DAY.XXXXXX")
    awk 'found || index($0, "[07/Dec/2025:") { found = 1; print }' "$LOG" >"$part"
    mv "$part" "$DAY"
fi
cat "$DAY" >/dev/null # into the page cache
bytes=$(stat -c %s "$DAY")
echo "day: $DAY, $bytes bytes, $(wc -l <"$DAY") lines; $(uptime)"

pin=()
[ -n "${CORES:-}" ] && pin=(taskset -c "$CORES")

work=$(mktemp -d /tmp/brisvane_compare_day.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/webalizer"
: >"$work/webalizer.conf" # the built-in defaults

now() { date +%s.%N; }
timed() { # COMMAND... : prints the seconds it took
    local t0 t1
    t0=$(now)
    "$@" </dev/null >/dev/null 2>&1 || true
    t1=$(now)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}

: >"$work/times"
for round in $(seq 1 "$ROUNDS"); do
    rm -rf "$work/webalizer"/*
    w=$(timed "${pin[@]}" webalizer -c "$work/webalizer.conf" -F clf -Q -i -o "$work/webalizer" "$DAY")
    c=$(timed "${pin[@]}" "$CLI" sessions "$DAY")
    b=-
    [ -n "${BASE_CLI:-}" ] && b=$(timed "${pin[@]}" "$BASE_CLI" sessions "$DAY")
    echo "$w $c $b" >>"$work/times"
    printf "round %2d: webalizer %7.3f s  brisvane %7.3f s (%.2fx)  base %s\n" "$round" "$w" "$c" \
        "$(awk -v a="$c" -v b="$w" 'BEGIN { print a / b }')" "$b"
done
[ -s "$work/webalizer/index.html" ] || echo "note: webalizer wrote no report"

python3 - "$work/times" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
med = lambda xs: statistics.median(xs)
w = [float(r[0]) for r in rows]
c = [float(r[1]) for r in rows]
print(f"median webalizer {med(w):.3f} s, brisvane {med(c):.3f} s, "
      f"ratio of medians {med(c) / med(w):.3f}, median of paired ratios "
      f"{med([b / a for a, b in zip(w, c)]):.3f}")
if rows[0][2] != "-":
    b = [float(r[2]) for r in rows]
    print(f"median base {med(b):.3f} s, ratio {med(b) / med(w):.3f}, "
          f"median of paired ratios {med([y / x for x, y in zip(w, b)]):.3f}")
PY
uptime
