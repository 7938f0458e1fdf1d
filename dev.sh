#!/usr/bin/env bash
# Set-up and build in one step on a Debian machine:
#   ./dev.sh play   install what is missing, build the game, and start it (extra arguments go to the game)
#   ./dev.sh test   install what is missing, check the sources' layout (format-check), build with warnings
#                   as errors, and run every test twice: in build/ci and under AddressSanitizer +
#                   UndefinedBehaviorSanitizer in build/sanitize, then once more built for 32-bit ARM and
#                   run under emulation (as ./dev.sh cross armhf)
#   ./dev.sh format-check   print the C++ files that differ from .clang-format; exits 1 if any does
#   ./dev.sh format         rewrite those files to .clang-format (see tools/format-check.sh)
#   ./dev.sh build  install what is missing and build the game only (the test programs are built by test)
#   ./dev.sh bench  build and run the benchmarks: each figure beside its floor (docs/performance.md);
#                   BENCH_RUNS=N sets the runs of each screen (default 3), BENCH_OPENINGS=N the
#                   openings of each box for the worst frames, quiet and beside a disk writer (default 3)
#   ./dev.sh fuzz [SECONDS]   build the fuzz targets with clang (build/fuzz) and run each for SECONDS
#                   (default 60) on four cores; exits 1 if any input crashed (see fuzz/run.sh)
#   ./dev.sh cross armhf|arm64   build the game and its tests for 32- or 64-bit ARM with Debian's cross
#                   compiler and ARM libraries (unpacked into build/sysroot-ARCH, not installed), warnings
#                   as errors, in build/cross-ARCH, and run every test there under qemu-user
#   ./dev.sh crashtest [N]    kill the real game N times (default 200) at random moments and check that
#                   no committed progress is lost or damaged (see tools/crashtest)
# play and build use build/release; test never touches it, so switching between them rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libsqlite3-dev nlohmann-json3-dev libutf8proc-dev libzip-dev libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 clang-format sox libsox-fmt-all)
JOBS=$(( $(nproc) > 8 ? 8 : $(nproc) ))

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
    fi
}

# The ARM builds: Debian's cross compiler, the ARM libraries unpacked into build/sysroot-ARCH (this
# machine's own packages are left as they are), and the kernel told to hand ARM programs to qemu-user,
# so the tests that start the game as a child process run it emulated too.
cross() {  # armhf|arm64
    local arch=$1 triplet qemu
    case "$arch" in
        armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm ;;
        arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
        *) echo "usage: ./dev.sh cross armhf|arm64" >&2; exit 2 ;;
    esac
    local saved=("${PACKAGES[@]}")
    PACKAGES=("g++-$triplet" mmdebstrap qemu-user qemu-user-binfmt)
    install_missing
    PACKAGES=("${saved[@]}")
    tools/cross/sysroot.sh "$arch" "$PWD/build/sysroot-$arch"
    local binfmt=/proc/sys/fs/binfmt_misc
    if [ ! -e "$binfmt/$qemu" ]; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        [ -e "$binfmt/register" ] || "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
        "${sudo[@]}" sh -c "cat /usr/lib/binfmt.d/$qemu.conf > $binfmt/register"
    fi
    build "cross-$arch"
    ctest --preset "cross-$arch" -j "$JOBS"
}

build() {  # preset [target...] (each preset has its own folder and settings; see CMakePresets.json)
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    if (($#)); then  # these targets and what they need (the game brings its content), nothing else
        cmake --build --preset "$preset" -j "$JOBS" --target "$@"
    else
        cmake --build --preset "$preset" -j "$JOBS"
    fi
}

cmd=${1:-play}
shift || true
case "$cmd" in
    play)
        install_missing
        build release vexabox
        exec ./build/release/vexabox "$@"
        ;;
    build)
        install_missing
        build release vexabox
        ;;
    test)
        install_missing
        tools/format-check.sh
        build ci
        ctest --preset ci -j "$JOBS"
        build sanitize
        ctest --preset sanitize -j "$JOBS"
        cross armhf
        ;;
    cross)
        install_missing
        cross "${1:-}"
        ;;
    format-check)
        install_missing
        exec tools/format-check.sh
        ;;
    format)
        install_missing
        exec tools/format-check.sh --fix
        ;;
    fuzz)
        install_missing
        PACKAGES=(clang libclang-rt-dev)
        install_missing
        CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DVX_FUZZ=ON -DVX_BUILD_TESTS=OFF >/dev/null
        cmake --build build/fuzz -j "$JOBS" --target $(sed -n 's/^vx_fuzz_target(\([a-z0-9_]*\).*/fuzz_\1/p' fuzz/CMakeLists.txt)
        fuzz/run.sh "${1:-60}" build/fuzz
        ;;
    crashtest)
        install_missing
        build release crashtest
        ./build/release/tools/crashtest/crashtest --game ./build/release/vexabox --trials "${1:-200}"
        ;;
    bench)
        install_missing
        PACKAGES=(strace)  # counts the disk syncs on the main thread
        install_missing
        JOBS=$JOBS exec tools/bench/bench.sh
        ;;
    *)
        echo "usage: ./dev.sh play|test|build|cross armhf|arm64|format-check|format|fuzz [SECONDS]|crashtest [N]|bench" >&2
        exit 2
        ;;
esac
