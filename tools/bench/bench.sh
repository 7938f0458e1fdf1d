#!/usr/bin/env bash
# ./dev.sh bench: builds the game, its floor programs and benchmarks in build/bench, measures at
# 1080x1920 with SDL's software renderer (offscreen) and headless, and prints each figure beside its
# floor and the ratio. See docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/../.."
B=build/bench
cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$B" -j "${JOBS:-4}" --target vexabox floor_startup floor_scene >/dev/null
cmake --build "$B" -j "${JOBS:-4}" --target bench_save bench_boxes bench_rotate_blend >/dev/null 2>&1 || true
C="$B/content"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
SIZE=1080x1920
printf 'tap inputField\ntype Ann\ntap agreement_box\ntap btn_done\nwait 0.5\n' >"$T/name.vxs"
# Each screen is measured at rest: from a second after it was reached (the measure line) for 5 s.
# The side menu's slide-in is measured on its own.
printf 'wait 1\nmeasure\nwait 5\n' >"$T/menu.vxs"
printf 'tap menu_btn\nwait 1\nmeasure\nwait 5\n' >"$T/side.vxs"
printf 'wait 1\nmeasure\ntap menu_btn\nwait 0.6\n' >"$T/slide.vxs"
printf 'tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 1\nmeasure\nwait 5\n' >"$T/settings.vxs"
# Every screen once: settings, shop, the collection and a skirmer's info panel, bonuses, the name
# screen, and a coin chest opened through to its summary.
printf 'tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 0.5\ntap btn_Login\nwait 0.5\nkey Escape\nwait 0.5\ntap btn_Shop\nwait 0.5\nkey Escape\nwait 0.5\ntap btn_Inventory\nwait 0.5\ntap Tobbo\nwait 0.5\nkey Escape\nwait 0.5\nkey Escape\nwait 0.5\ntap menu_btn\nwait 0.6\ntap btn_Bonuses\nwait 0.5\nkey Escape\nwait 0.5\ntap box_coin_chest\nwait 0.6\n' >"$T/every.vxs"
for i in 1 2 3 4 5 6 7 8 9; do printf 'key Space\nwait 0.3\n' >>"$T/every.vxs"; done
printf 'wait 1\nkey Space\nwait 1\n' >>"$T/every.vxs"
"$B/vexabox" --headless --data-dir "$T/data" --seed 1 --script "$T/name.vxs" >/dev/null 2>&1
# The sprite cache of these runs only: the first offscreen run starts cold, the next ones warm.
export XDG_CACHE_HOME="$T/cache"

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
game() {  # mode script [options] -> the --stats line
    "$B/vexabox" "--$1" --size $SIZE --data-dir "$T/data" --seed 1 --script "$T/$2.vxs" --stats "${@:3}" 2>/dev/null
}
p95() {  # mode script [options] -> the median p95 of three runs (one run's p95 wanders by a millisecond or two)
    for _ in 1 2 3; do game "$@" | field p95_frame_cpu_ms; done | sort -n | sed -n 2p
}
row() {  # name value floor unit aim
    local ratio
    ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    printf '%-34s %10s %10s %8s   %s\n' "$1" "$2 $4" "$3 $4" "$ratio" "$5"
}

cold=$(game offscreen menu | field startup_to_first_frame_ms)  # and warms the caches
startup=$(game offscreen menu | field startup_to_first_frame_ms)
floorStart=$("$B/floor_startup" "$C" $SIZE | field startup_ms)
floorHeadless=$("$B/floor_startup" "$C" --headless | field startup_ms)
floorFrame=$("$B/floor_scene" "$C" $SIZE | field p95_ms)
menu=$(p95 offscreen menu)
side=$(p95 offscreen side)
slide=$(game offscreen slide)
slideP95=$(echo "$slide" | field p95_frame_cpu_ms)
slideMax=$(echo "$slide" | field max_frame_cpu_ms)
settings=$(p95 offscreen settings)
# The same screens drawn whole every frame, to show what redrawing only what changed saves.
menuWhole=$(p95 offscreen menu --full-redraw)
sideWhole=$(p95 offscreen side --full-redraw)
settingsWhole=$(p95 offscreen settings --full-redraw)
headless=$(game headless menu)
hStart=$(echo "$headless" | field startup_to_first_frame_ms)
hFrame=$(echo "$headless" | field mean_frame_cpu_ms)
peak=$(game offscreen every | field peak_rss_kb)
busiest=""  # the busiest frame of a box opening's summary, from the box benchmark
if [ -x "$B/bench_boxes" ]; then
    boxes=$("$B/bench_boxes" "$C" 2>/dev/null || true)
    busiest=$(echo "$boxes" | awk '/^BM_SummaryFrame/ { v = $2; if ($3 == "us") v /= 1000; if ($3 == "ns") v /= 1e6; print v }')
fi

printf '%-34s %10s %10s %8s   %s\n' figure game floor ratio aim
row "start-up to first frame, warm" "$startup" "$floorStart" ms "<= 150 ms and <= 1.5x"
row "start-up to first frame, cold" "$cold" "$floorStart" ms "-"
row "main menu frame p95" "$menu" "$floorFrame" ms "<= 8 ms"
row "side menu frame p95" "$side" "$floorFrame" ms "<= 12 ms"
row "side menu sliding in, frame p95" "$slideP95" "$floorFrame" ms "-"
row "side menu sliding in, worst frame" "$slideMax" "$floorFrame" ms "-"
row "settings frame p95" "$settings" "$floorFrame" ms "<= 3 ms"
row "main menu p95, drawn whole" "$menuWhole" "$floorFrame" ms "(--full-redraw)"
row "side menu p95, drawn whole" "$sideWhole" "$floorFrame" ms "(--full-redraw)"
row "settings p95, drawn whole" "$settingsWhole" "$floorFrame" ms "(--full-redraw)"
row "box opening, busiest frame (mean)" "${busiest:--}" "$floorFrame" ms "-"
row "headless start-up" "$hStart" "$floorHeadless" ms "<= 15 ms"
row "headless frame (mean)" "$(awk -v v="$hFrame" 'BEGIN{printf "%.1f", v*1000}')" "-" us "<= 10 us"
row "peak memory, every screen" "$(awk -v v="$peak" 'BEGIN{printf "%.1f", v/1024}')" "-" MB "<= 96 MB"
echo
if [ -x "$B/bench_save" ]; then echo "save against a bare SQLite upsert:"; "$B/bench_save" "$C" 2>/dev/null | tail -n +4; fi
if [ -n "${boxes:-}" ]; then echo "box opening (roll against bare random draws; busiest frame):"; echo "$boxes" | tail -n +4; fi
if [ -x "$B/bench_rotate_blend" ]; then
    echo "turned pictures blended by our own code (one thread):"
    "$B/bench_rotate_blend" 2>/dev/null | tail -n +4
fi
