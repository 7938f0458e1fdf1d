#!/usr/bin/env bash
# ./dev.sh bench: builds the game, its floor programs and benchmarks in build/bench, measures at
# 1080x1920 with SDL's software renderer (offscreen) and headless, and prints each figure beside its
# floor and the ratio, with the machine's load. See docs/performance.md.
#   BENCH_RUNS=N   runs of each screen or motion (default 3): the median of their figures is printed,
#                  and the worst frame of all of them
set -euo pipefail
cd "$(dirname "$0")/../.."
B=build/bench
RUNS=${BENCH_RUNS:-3}
cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$B" -j "${JOBS:-4}" --target vexabox floor_startup floor_scene >/dev/null
cmake --build "$B" -j "${JOBS:-4}" --target bench_save bench_boxes bench_rotate_blend >/dev/null 2>&1 || true
C="$B/content"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
SIZE=1080x1920
loadavg() { awk -v n="$(nproc)" '{ printf "%s %s %s (1, 5, 15 min) on %d cores", $1, $2, $3, n }' /proc/loadavg; }
echo "load average at the start: $(loadavg)"

# Two players: one just named, and one given coins, gems and power points through the debug panel
# (and the gems bought in the shop) for the openings and the level-ups. A run that changes progress
# plays on a copy of its player.
printf 'tap inputField\ntype Ann\ntap agreement_box\ntap btn_done\nwait 0.5\n' >"$T/name.vxs"
{
    cat "$T/name.vxs"
    printf 'tap btn_debug\nwait 0.4\n'
    for _ in $(seq 40); do printf 'tap debug_coins\n'; done
    for _ in $(seq 6); do printf 'tap debug_power_points\n'; done
    printf 'tap btn_close\nwait 0.5\ntap btn_Shop\nwait 0.6\n'
    for _ in $(seq 6); do printf 'tap offer_gems_big\nwait 0.3\ntap btn_confirm\nwait 0.2\n'; done  # the shop asks first
    printf 'tap btn_back\nwait 0.6\n'
} >"$T/rich.vxs"
"$B/vexabox" --headless --data-dir "$T/data" --seed 1 --script "$T/name.vxs" >/dev/null 2>&1
"$B/vexabox" --headless --data-dir "$T/rich" --seed 1 --debug --script "$T/rich.vxs" >/dev/null 2>&1
# The sprite cache of these runs only: the first offscreen run starts cold, the next ones warm.
export XDG_CACHE_HOME="$T/cache"

# Each screen is measured at rest: from a second after it was reached (the measure line) for 5 s. A
# motion is measured from its start to its end.
printf 'wait 1\nmeasure\nwait 5\n' >"$T/menu.vxs"
printf 'tap menu_btn\nwait 1\nmeasure\nwait 5\n' >"$T/side.vxs"
printf 'wait 1\nmeasure\ntap menu_btn\nwait 0.6\n' >"$T/slide.vxs"
printf 'tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 1\nmeasure\nwait 5\n' >"$T/settings.vxs"
printf 'tap odds_royal_chest\nwait 1\nmeasure\nwait 5\n' >"$T/odds.vxs"
# The collection dragged down and back up, each drag followed until the list comes to rest.
printf 'tap btn_Inventory\nwait 1\nmeasure\ndrag scroll_view 0 -900\nwait 1\ndrag scroll_view 0 900\nwait 1\n' \
    >"$T/drag.vxs"
# An opening: the box tapped, then every reveal and the summary tapped through (a few taps more than
# the largest box needs: once it has closed they land on the main menu, which has nothing for them).
# The VexaBox is paid for with an advert, which is left out of its figures.
reveals() { for _ in $(seq 20); do printf 'key Space\nwait 0.3\n'; done; printf 'wait 0.5\n'; }
for box in coin_chest gem_chest royal_chest; do
    { printf 'wait 1\nmeasure\ntap box_%s\nwait 0.6\n' "$box"; reveals; } >"$T/open_$box.vxs"
done
{ printf 'wait 1\ntap box_vexabox\nwait 20.5\nexpect box_obj active\nmeasure\n'; reveals; } >"$T/open_vexabox.vxs"
# The opening's own motions, each measured over its frames only, in a royal chest of the rich player
# (seed 1: the tap on the box shows it closed; then five coin reveals, power points, two new skirmers,
# gems and the summary). The box's anticipation and burst: the tap that opens it and 0.5 s.
printf 'wait 1\ntap box_royal_chest\nwait 0.6\nmeasure\nkey Space\nwait 0.5\n' >"$T/burst.vxs"
# Amounts counting up while coins fly to the wallet and its figures roll: the second to fifth coin
# reveals, each waited out (a count takes 0.4 s, the flight and the wallet's roll 0.93 s).
{
    printf 'wait 1\ntap box_royal_chest\nwait 0.6\nkey Space\nwait 1.1\nmeasure\n'
    for _ in 1 2 3 4; do printf 'key Space\nwait 1\n'; done
} >"$T/countup.vxs"
# A new skirmer's build with its rarity (up to 1 s): the two skirmer reveals, each waited out.
{
    printf 'wait 1\ntap box_royal_chest\nwait 0.6\n'
    for _ in 1 2 3 4 5 6; do printf 'key Space\nwait 1.1\n'; done
    printf 'measure\n'
    for _ in 1 2; do printf 'key Space\nwait 1.1\n'; done
} >"$T/build.vxs"
# Three level-up moments of the starting skirmer on its info panel: each upgrade and its 0.5 s moment
# (the level popping, the bar draining and filling, the ring and the sparks).
printf 'tap btn_Inventory\nwait 0.6\ntap Tobbo\nwait 1\nmeasure\n' >"$T/levelup.vxs"
for _ in 1 2 3; do printf 'tap Upgrade_button\nwait 0.5\n' >>"$T/levelup.vxs"; done
# Every screen once: settings, shop, the collection and a skirmer's info panel, bonuses, the name
# screen, and a coin chest opened through to its summary.
printf 'tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 0.5\ntap btn_Login\nwait 0.5\nkey Escape\nwait 0.5\ntap btn_Shop\nwait 0.5\nkey Escape\nwait 0.5\ntap btn_Inventory\nwait 0.5\ntap Tobbo\nwait 0.5\nkey Escape\nwait 0.5\nkey Escape\nwait 0.5\ntap menu_btn\nwait 0.6\ntap btn_Bonuses\nwait 0.5\nkey Escape\nwait 0.5\ntap box_coin_chest\nwait 0.6\n' >"$T/every.vxs"
for i in 1 2 3 4 5 6 7 8 9; do printf 'key Space\nwait 0.3\n' >>"$T/every.vxs"; done
printf 'wait 1\nkey Space\nwait 1\n' >>"$T/every.vxs"

field() { sed -n "s/.*\(^\| \)$1=\([0-9.]*\).*/\2/p"; }
game() {  # mode script [options] -> the --stats line; an opening's or a level-up's script plays on
    # a fresh copy of the rich player, the others on the named one
    local data="$T/data" online=()
    [ "$2" = open_vexabox ] && online=(--network online --ads fill)  # the VexaBox's advert
    case "$2" in open_* | levelup | burst | countup | build)
        rm -rf "$T/play"
        cp -a "$T/rich" "$T/play"
        data="$T/play"
        ;;
    every)  # opens a coin chest: each tour starts from the same named player
        rm -rf "$T/play"
        cp -a "$T/data" "$T/play"
        data="$T/play"
        ;;
    esac
    "$B/vexabox" "--$1" --size $SIZE --data-dir "$data" --seed 1 --script "$T/$2.vxs" --stats "${online[@]}" "${@:3}" 2>/dev/null || true
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
highest() { sort -n | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && a != "-" && b > 0) printf "%.2fx", a / b; else print "-" }'; }
# A screen or motion, tracked and drawn whole (--full-redraw), RUNS times each, every run beside a run
# of the floor scene (so both meet the same load): the medians of the wall p95 and of the CPU per
# frame (mean and p95, all threads), the worst frame of all the runs, and the floor's CPU a frame.
measure() {  # label script aim
    local redraw
    for redraw in "" --full-redraw; do
        local out="" floors=""
        for _ in $(seq "$RUNS"); do
            floors+="$("$B/floor_scene" "$C" $SIZE)"$'\n'
            out+="$(game offscreen "$2" $redraw)"$'\n'
        done
        local wall cpu cpuP95 worst floor label=$1 aim=$3
        wall=$(echo "$out" | field p95_frame_wall_ms | median)
        cpu=$(echo "$out" | field mean_frame_cpu_ms | median)
        cpuP95=$(echo "$out" | field p95_frame_cpu_ms | median)
        worst=$(echo "$out" | field max_frame_wall_ms | highest)
        floor=$(echo "$floors" | field cpu_mean_ms | median)
        if [ -n "$redraw" ]; then label="  drawn whole"; aim="(--full-redraw)"; fi
        printf '%-30s %9s %9s %9s %9s %9s %7s   %s\n' "$label" "${wall:--}" "${worst:--}" "${cpu:--}" \
            "${cpuP95:--}" "${floor:--}" "$(ratio "$cpu" "$floor")" "$aim"
    done
}

cold=$(game offscreen menu | field startup_to_first_frame_ms)  # and warms the caches
startup=$(game offscreen menu | field startup_to_first_frame_ms)
floorStart=$("$B/floor_startup" "$C" $SIZE | field startup_ms)
floorHeadless=$("$B/floor_startup" "$C" --headless | field startup_ms)
headless=$(game headless menu)
hStart=$(echo "$headless" | field startup_to_first_frame_ms)
hFrame=$(echo "$headless" | field mean_frame_wall_ms)
# The tour's peak memory: its first run makes the tour's pictures on a cache that holds only the main
# menu's (as a player's first visit to every screen); then the median of RUNS runs on the warm cache
# (as every later game).
peakCold=$(game offscreen every | field peak_rss_kb)
peak=$(for _ in $(seq "$RUNS"); do game offscreen every | field peak_rss_kb; done | median)

echo
floorLine=$("$B/floor_scene" "$C" $SIZE)
echo "Frames at ${SIZE}, offscreen, the median of $RUNS runs (ms; worst: of all runs). CPU: the whole"
echo "process's time a frame, every thread counted, beside the frame's wall time. Floor: the CPU time a"
echo "frame of the floor scene (tools/floor/floor_scene.cpp, one thread), run beside each run; ratio:"
echo "CPU a frame against it. The floor scene alone: wall p95 $(echo "$floorLine" | field p95_ms), worst"
echo "$(echo "$floorLine" | field max_ms), CPU mean $(echo "$floorLine" | field cpu_mean_ms), CPU p95 $(echo "$floorLine" | field cpu_p95_ms)."
echo
printf '%-30s %9s %9s %9s %9s %9s %7s   %s\n' "screen or motion" "wall p95" "worst" "CPU mean" "CPU p95" floor ratio aim
measure "main menu" menu "CPU <= 1.3x; wall p95 <= 8 ms"
measure "side menu sliding in" slide "CPU <= 2x"
measure "side menu open" side "CPU <= 1.3x; wall p95 <= 12 ms"
measure "odds card (royal chest)" odds "CPU <= 1.3x"
measure "settings" settings "wall p95 <= 3 ms"
measure "collection dragged" drag "CPU <= 2x"
for box in vexabox coin_chest gem_chest royal_chest; do
    measure "opening: $box" "open_$box" "CPU <= 2x; worst <= 33 ms"
done
measure "box's anticipation, burst" burst "CPU <= 2x"
measure "count-ups, coins flying" countup "CPU <= 2x"
measure "new skirmer's rarity build" build "CPU <= 2x"
measure "level-up moments (three)" levelup "CPU <= 2x"

# The worst frame of openings, each box opened BENCH_OPENINGS times (default 3; the aim speaks of 30),
# on a quiet disk and again with another program writing to the same disk beside the game (64 MB at a
# time, each write synced).
OPENINGS=${BENCH_OPENINGS:-3}
worstOf() {  # script -> the worst frame's wall time of OPENINGS runs
    local out=""
    for _ in $(seq "$OPENINGS"); do out+="$(game offscreen "$1")"$'\n'; done
    echo "$out" | field max_frame_wall_ms | highest
}
diskWriter() {
    while :; do dd if=/dev/zero of="$T/beside.bin" bs=1M count=64 conv=fsync status=none 2>/dev/null || sleep 0.1; done
}
echo
echo "The worst frame of $OPENINGS openings of each box (wall ms), quiet and with a disk writer beside:"
printf '%-30s %9s %13s   %s\n' box quiet "disk writer" aim
for box in vexabox coin_chest gem_chest royal_chest; do
    quiet=$(worstOf "open_$box")
    diskWriter &
    writerPid=$!
    busy=$(worstOf "open_$box")
    kill "$writerPid" 2>/dev/null || true
    wait "$writerPid" 2>/dev/null || true
    rm -f "$T/beside.bin"
    printf '%-30s %9s %13s   %s\n' "opening: $box" "${quiet:--}" "${busy:--}" "<= 33 ms quiet, <= 50 ms beside a writer"
done

echo
printf '%-34s %10s %10s %8s   %s\n' figure game floor ratio aim
row() {  # name value floor unit aim
    printf '%-34s %10s %10s %8s   %s\n' "$1" "$2 $4" "$3 $4" "$(ratio "$2" "$3")" "$5"
}
row "start-up to first frame, warm" "$startup" "$floorStart" ms "<= 150 ms and <= 1.5x"
row "start-up to first frame, cold" "$cold" "$floorStart" ms "-"
row "headless start-up" "$hStart" "$floorHeadless" ms "<= 15 ms"
row "headless frame (mean wall)" "$(awk -v v="$hFrame" 'BEGIN{printf "%.1f", v*1000}')" "-" us "<= 10 us"
row "peak memory, every screen" "$(awk -v v="$peak" 'BEGIN{printf "%.1f", v/1024}')" "-" MB "<= 96 MB"
row "  the first tour (cold pictures)" "$(awk -v v="$peakCold" 'BEGIN{printf "%.1f", v/1024}')" "-" MB "-"

# Disk syncs while playing: a scripted round (an opening, a purchase, both sound switches, a level-up)
# played headless under strace, counting fsync and fdatasync on the main thread and on all threads.
if command -v strace >/dev/null; then
    printf 'tap box_coin_chest\nwait 0.6\n' >"$T/play.vxs"
    reveals >>"$T/play.vxs"
    printf 'tap btn_Shop\nwait 0.6\ntap offer_coins_small\nwait 0.3\ntap btn_confirm\nwait 0.3\ntap btn_back\nwait 0.6\n' >>"$T/play.vxs"
    printf 'tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 0.6\ntap Btn_music\ntap Btn_soundEffects\n' >>"$T/play.vxs"
    printf 'tap btn_back\nwait 0.6\ntap btn_Inventory\nwait 0.6\ntap Tobbo\nwait 0.6\ntap Upgrade_button\nwait 1\n' >>"$T/play.vxs"
    rm -rf "$T/play"
    cp -a "$T/rich" "$T/play"
    strace -f -qq -e signal=none -e trace=execve,fsync,fdatasync -o "$T/strace.txt" \
        "$B/vexabox" --headless --data-dir "$T/play" --seed 1 --script "$T/play.vxs" >/dev/null 2>&1 ||
        echo "the scripted round of play stopped early (a script line failed): its count is of a part only"
    main=$(awk 'NR == 1 { print $1 }' "$T/strace.txt")
    onMain=$(awk -v m="$main" '$1 == m && $2 ~ /^f(data)?sync\(/' "$T/strace.txt" | wc -l)
    onAll=$(awk '$2 ~ /^f(data)?sync\(/' "$T/strace.txt" | wc -l)
    echo
    echo "disk syncs (fsync, fdatasync) in a scripted round of play: $onMain on the main thread (aim 0), $onAll on all threads"
fi

echo
if [ -x "$B/bench_save" ]; then
    echo "a save as play makes it (the coins changed each time; the main thread's wall and CPU time, and"
    echo "the other threads', a background writer's, which is about 0 while the main thread writes and"
    echo "syncs), against a bare SQLite upsert that writes each time:"
    "$B/bench_save" "$C" 2>/dev/null | tail -n +4
fi
if [ -x "$B/bench_boxes" ]; then
    boxes=$("$B/bench_boxes" "$C" 2>/dev/null || true)
    echo "box opening (roll against bare random draws; busiest frame):"
    echo "$boxes" | tail -n +4
fi
if [ -x "$B/bench_rotate_blend" ]; then
    echo "turned pictures blended by our own code (one thread):"
    "$B/bench_rotate_blend" 2>/dev/null | tail -n +4
fi
echo
echo "load average at the end: $(loadavg)"
