#!/usr/bin/env bash
# A sheet of frames of a royal chest's opening: a player given coins through the debug panel opens one
# (the same seed each time, so the same drops), a screenshot is taken every N frames from the tap that
# opens the box, each reveal tapped on after S seconds until the summary has shown S seconds, and the
# shots are tiled into one PNG with their frame numbers (the script's frames, 60 a second, from that tap).
#   tools/framesheet/opening-frames.sh [OUT.png]      (default docs/opening-frames.png)
#   FRAMES=N (10) REVEAL_SECONDS=S (1.0, how long each reveal is shown) SIZE=WxH (540x960) COLUMNS=C (10)
#   CELL=W (120, a shot's width on the sheet) BUILD=DIR (build/release) REVEALS=R (9: the reveals of
#   the seed's royal chest; the tap after the last shows the summary)
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=${1:-docs/opening-frames.png}
N=${FRAMES:-10}
S=${REVEAL_SECONDS:-1.0}
B=${BUILD:-build/release}
[ -f "$B/CMakeCache.txt" ] || cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$B" -j "${JOBS:-3}" --target vexabox framesheet >/dev/null
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

{
    printf 'tap inputField\ntype Ann\ntap agreement_box\ntap btn_done\nwait 0.5\ntap btn_debug\nwait 0.4\n'
    for _ in $(seq 20); do printf 'tap debug_coins\n'; done
    printf 'tap btn_close\nwait 0.5\n'
} >"$T/rich.vxs"
"$B/vexabox" --headless --data-dir "$T/data" --seed 1 --debug --script "$T/rich.vxs" >/dev/null 2>&1

# The box shown closed, then the tap that opens it (frame 0) and a tap every S seconds after it until
# the summary shows; a shot every N frames.
awk -v n="$N" -v s="$S" -v reveals="${REVEALS:-9}" -v dir="$T" 'BEGIN {
    print "wait 1"; print "tap box_royal_chest"; print "wait 0.8"; print "key Space"
    every = int(s * 60 + 0.5); if (every < 1) every = 1
    last = 0
    for (f = 0; f < (reveals + 1) * every; f++) {
        tap = f > 0 && f % every == 0
        shot = f % n == 0
        if (!tap && !shot) continue
        if (f > last) printf "wait %.6f\n", (f - last) / 60
        last = f
        if (tap) print "key Space"
        if (shot) printf "screenshot %s/shot_%04d.png\n", dir, f
    }
}' >"$T/open.vxs"
"$B/vexabox" --offscreen --size "${SIZE:-540x960}" --data-dir "$T/data" --seed 1 --script "$T/open.vxs" >/dev/null 2>"$T/log" ||
    { cat "$T/log" >&2; exit 1; }
"$B/framesheet" "$OUT" "${COLUMNS:-10}" "${CELL:-120}" "$B/content/fonts/DejaVuSans-Bold.ttf" "$T"/shot_*.png
echo "$OUT: $(ls "$T"/shot_*.png | wc -l) frames, every $N, a tap every $S s"
