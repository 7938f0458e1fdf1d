#!/usr/bin/env bash
# Runs every fuzz target built in BUILD (default build/fuzz) for SECONDS seconds each (default 60), four
# jobs on four cores at a time, and prints each target's executions. What a run learns stays in
# BUILD/fuzz-work/<target>; inputs that crash are written to BUILD/fuzz-crashes/<target>/ (copy each
# into fuzz/corpus/<target>/ with its fix, so the replay tests keep it fixed). Exits 1 on any crash.
#   fuzz/run.sh [SECONDS] [BUILD]      (./dev.sh fuzz [SECONDS] builds and calls it)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=$(realpath "${2:-build/fuzz}")
status=0
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
    echo "no fuzz targets in $build/fuzz (configure with -DVX_FUZZ=ON and clang)" >&2
    exit 2
fi
for bin in "${targets[@]}"; do
    t=${bin##*/fuzz_}
    case $t in
        skirmers | price_table | boxes | shop_offers | shop_bonuses | language_file) max=12000 ;;  # whole content files
        *) max=4096 ;;
    esac
    seeds=$PWD/fuzz/corpus/$t
    work=$build/fuzz-work/$t
    crashes=$build/fuzz-crashes/$t
    mkdir -p "$work" "$crashes" "$work/logs"
    rm -f "$work"/logs/fuzz-*.log
    (cd "$work/logs" && "$bin" -jobs=4 -workers=4 -max_total_time="$seconds" -max_len="$max" -timeout=10 \
        -artifact_prefix="$crashes/" "$work" "$seeds" >/dev/null 2>&1) || true
    runs=$(cat "$work"/logs/fuzz-*.log 2>/dev/null | sed -n 's/^Done \([0-9]*\) runs.*/\1/p' | awk '{s += $1} END {print s + 0}')
    found=$(find "$crashes" -type f | wc -l)
    printf '%-16s %12s executions, %s crash(es)\n' "$t" "$runs" "$found"
    ((found == 0)) || status=1
done
exit $status
