#!/usr/bin/env bash
# Times GoAccess, Webalizer, the statistics benchmark and brisvane-cli's statistics of single
# tabs on the same generated 1 GB combined log, one after the other in one run, and prints the
# MB/s of each and the ratios. Not part of CI.
# Usage: bench/compare_goaccess.sh [BUILD_DIR]   (a Release build: -DCMAKE_BUILD_TYPE=Release)
# BENCH_STATS=path runs that benchmark program instead of BUILD_DIR's (an older build, say),
# BRISVANE_CLI=path that command-line program.
# CORES=list runs every tool on those processors only (taskset -c list), e.g. CORES=0,1.
# TABS and VIEWS choose the tabs and tally views of the command-line runs (default: every tab,
# views 2 Day and 11 Referer); TABS= leaves them out.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${1:-build}"
LOG=/tmp/brisvane_bench_1000mb_7d.log # the file the benchmark's ensureBenchLog(1000) uses
MB=1000

. scripts/install-packages.sh
install_missing_packages compare goaccess webalizer

BENCH="${BENCH_STATS:-}"
CLI="${BRISVANE_CLI:-}"
if [ -z "$BENCH" ] || [ -z "$CLI" ]; then
    cmake --build "$BUILD_DIR" -j4 --target bench_stats brisvane-loggen brisvane-cli >/dev/null
    BENCH="${BENCH:-$BUILD_DIR/bench/bench_stats}"
    CLI="${CLI:-$BUILD_DIR/brisvane-cli}"
fi
TABS="${TABS-0 1 2 3 4 5 6 7 8}"
VIEWS="${VIEWS-2 11}"

# Generate once (days 7, seed 1: the same file the benchmark would make), reuse afterwards.
size=$(stat -c %s "$LOG" 2>/dev/null || echo 0)
if [ "$size" -lt $((MB * 1000000)) ] || [ "$size" -ge $((MB * 1000000 + 65536)) ]; then
    echo "compare: generating $LOG"
    "$BUILD_DIR/bench/brisvane-loggen" "$LOG.part" "$MB" --days 7
    mv "$LOG.part" "$LOG"
fi
bytes=$(stat -c %s "$LOG")
lines=$(wc -l <"$LOG")
cat "$LOG" >/dev/null # into the page cache, so that no tool pays for the disk
echo "log: $LOG, $bytes bytes, $lines lines"

pin=()
if [ -n "${CORES:-}" ]; then
    pin=(taskset -c "$CORES")
    echo "processors: $CORES"
fi

now() { date +%s.%N; }
mbps() { awk -v b="$bytes" -v s="$1" 'BEGIN { printf "%.1f", b / s / 1e6 }'; }

work=$(mktemp -d /tmp/brisvane_compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "running goaccess..."
t0=$(now)
"${pin[@]}" goaccess "$LOG" --log-format=COMBINED -o /tmp/out.json </dev/null >"$work/goaccess.txt" 2>&1
t1=$(now)
goaccess_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')

echo "running webalizer..."
mkdir -p "$work/webalizer"
: >"$work/webalizer.conf" # no configuration file: the built-in defaults
t0=$(now)
"${pin[@]}" webalizer -c "$work/webalizer.conf" -F clf -Q -i -o "$work/webalizer" "$LOG" </dev/null >"$work/webalizer.txt" 2>&1 || true
t1=$(now)
webalizer_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
[ -s "$work/webalizer/index.html" ] || { echo "webalizer wrote no report:"; cat "$work/webalizer.txt"; }

echo "running bench_stats..."
"${pin[@]}" "$BENCH" --benchmark_format=json --benchmark_out="$work/bench.json" \
    --benchmark_out_format=json >"$work/bench.txt" 2>&1
# real_time per benchmark (ms) -> MB/s
bench_value() { # NAME FIELD
    python3 - "$work/bench.json" "$1" "$2" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
for b in data["benchmarks"]:
    if b["name"].startswith(sys.argv[2] + "/"):
        print(b[sys.argv[3]])
        break
PY
}

report() { # LABEL BENCHMARK
    local label="$1" name="$2"
    local mbs ms peak perkept
    mbs=$(bench_value "$name" bytes_per_second | awk '{ printf "%.1f", $1 / 1e6 }')
    peak=$(bench_value "$name" peak_rss_MB | awk '{ printf "%.0f", $1 }')
    perkept=$(bench_value "$name" bytes_per_kept | awk '{ printf "%.0f", $1 }')
    printf "%-44s %8s MB/s  %6.1fx GoAccess  %5.1fx Webalizer  peak %5s MB  %4s B/kept\n" \
        "$label" "$mbs" "$(awk -v a="$mbs" -v b="$goaccess_mbs" 'BEGIN { print a / b }')" \
        "$(awk -v a="$mbs" -v b="$webalizer_mbs" 'BEGIN { print a / b }')" "$peak" "$perkept"
}

goaccess_mbs=$(mbps "$goaccess_s")
webalizer_mbs=$(mbps "$webalizer_s")
echo
printf "%-44s %8s MB/s  (%.1f s)\n" "GoAccess (full report)" "$goaccess_mbs" "$goaccess_s"
printf "%-44s %8s MB/s  (%.1f s)\n" "Webalizer" "$webalizer_mbs" "$webalizer_s"
report "Brisvane recount, default settings" BM_RecountDefault
report "Brisvane recount, Total on" BM_RecountTotal
report "Brisvane recount + 9 tabs, default settings" BM_RecountClassifyDefault
report "Brisvane recount + 9 tabs, Total on" BM_RecountClassifyTotal

# One tab with a tally view, as the statistics window waits for it: brisvane-cli counts the log,
# classifies the tab, selects all its classes and tallies the view (settings: the defaults).
if [ -n "$TABS" ]; then
    echo
    mkdir -p "$work/home"
    slowest=0
    for tab in $TABS; do
        for view in $VIEWS; do
            t0=$(now)
            BRISVANE_HOME="$work/home" "${pin[@]}" "$CLI" stats "$LOG" --tab "$tab" --view "$view" \
                </dev/null >/dev/null 2>"$work/cli.txt" || { echo "stats --tab $tab failed:"; cat "$work/cli.txt"; }
            t1=$(now)
            s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
            slowest=$(awk -v a="$s" -v b="$slowest" 'BEGIN { print (a > b ? a : b) }')
            printf "%-44s %8s s     %6.1fx GoAccess  %5.1fx Webalizer\n" \
                "brisvane-cli stats --tab $tab --view $view" "$(printf %.2f "$s")" \
                "$(awk -v a="$goaccess_s" -v b="$s" 'BEGIN { print a / b }')" \
                "$(awk -v a="$webalizer_s" -v b="$s" 'BEGIN { print a / b }')"
        done
    done
    printf "%-44s %8s s     %6.1fx GoAccess  %5.1fx Webalizer\n" "slowest tab with a tally view" \
        "$(printf %.2f "$slowest")" "$(awk -v a="$goaccess_s" -v b="$slowest" 'BEGIN { print a / b }')" \
        "$(awk -v a="$webalizer_s" -v b="$slowest" 'BEGIN { print a / b }')"
fi
