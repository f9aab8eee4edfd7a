#!/usr/bin/env bash
# Peak memory of the day scan: `brisvane-cli days LOG` against its allowance of 8 bytes per
# dated line plus 5 MB (5,000,000 bytes) over the same command on an empty log, which is
# refused after the same start-up (libraries, settings, one open file). Medians of RUNS runs
# of each, in turns. Not part of CI.
# Usage: bench/scan_memory.sh [BUILD_DIR [LOG [RUNS]]]   (a Release build; LOG defaults to the
# generated 1 GB log the benchmarks use). CLI=path measures that program instead of
# BUILD_DIR's; CORES=list runs it on those processors only (taskset -c list).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${1:-build}"
LOG="${2:-/tmp/brisvane_bench_1000mb_7d.log}"
RUNS="${3:-5}"
CLI="${CLI:-$BUILD_DIR/brisvane-cli}"

. scripts/install-packages.sh
install_missing_packages scan_memory time # GNU time: the peak resident size of a child

if [ ! -s "$LOG" ]; then
    echo "scan_memory: $LOG is missing or empty (bench/brisvane-loggen makes one)" >&2
    exit 1
fi
run=()
[ -n "${CORES:-}" ] && run=(taskset -c "$CORES")
empty=$(mktemp /tmp/brisvane_scan_memory_XXXXXX.log)
trap 'rm -f "$empty"' EXIT

# Prints the peak resident KiB of `CLI days FILE`.
peak() {
    /usr/bin/time -f %M -o "$empty.rss" "${run[@]}" "$CLI" days "$1" >/dev/null 2>&1 || true
    tail -n 1 "$empty.rss"
    rm -f "$empty.rss"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

records=$("$CLI" days "$LOG" | awk -F'\t' '$1 == "records" {print $2}')
logPeaks=() emptyPeaks=()
for _ in $(seq "$RUNS"); do
    logPeaks+=("$(peak "$LOG")")
    emptyPeaks+=("$(peak "$empty")")
done
logKiB=$(printf '%s\n' "${logPeaks[@]}" | median)
emptyKiB=$(printf '%s\n' "${emptyPeaks[@]}" | median)
awk -v r="$records" -v l="$logKiB" -v e="$emptyKiB" -v runs="${logPeaks[*]}" 'BEGIN {
    growth = (l - e) * 1024; allowance = 8 * r + 5e6
    printf "dated lines        %d\n", r
    printf "peak KiB (runs)    %s\n", runs
    printf "peak, median       %.0f KiB\n", l
    printf "empty log, median  %.0f KiB\n", e
    printf "growth             %.2f MB, %.2f bytes per dated line\n", growth / 1e6, growth / r
    printf "allowance          %.2f MB\n", allowance / 1e6
    printf "margin             %.2f MB (%s)\n", (allowance - growth) / 1e6, growth <= allowance ? "within" : "over"
}'
