#!/usr/bin/env bash
# Makes the folder of ARM libraries and headers the cross builds compile against and the emulated tests
# run on: tools/cross/sysroot.sh armhf|arm64 DIR. Debian's own packages for that architecture, unpacked
# by mmdebstrap into DIR and never installed on this machine, so its own packages stay as they are.
# The folder is made again only when the package list below changes.
set -euo pipefail

arch=${1:?usage: sysroot.sh armhf|arm64 DIR}
dir=${2:?usage: sysroot.sh armhf|arm64 DIR}
case "$arch" in
    armhf | arm64) ;;
    *) echo "sysroot.sh: unknown architecture '$arch' (armhf or arm64)" >&2; exit 2 ;;
esac

# What the game and its tests link against, as in dev.sh's list for this machine, and the font the build
# copies beside the game.
packages=libc6-dev,libstdc++-12-dev,libsdl2-dev,libsdl2-image-dev,libsdl2-ttf-dev,libsdl2-mixer-dev
packages+=,libsqlite3-dev,libutf8proc-dev,libzip-dev,libgtest-dev,libgmock-dev,nlohmann-json3-dev,fonts-dejavu-core
suite=bookworm
stamp="$dir/.vexabox-sysroot"
want="$arch $suite $packages"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    exit 0
fi

echo "Unpacking Debian's $arch libraries into $dir"
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
# extract: the packages are only unpacked (no maintainer scripts run, so no emulator is needed here).
mmdebstrap --quiet --variant=extract --architectures="$arch" --include="$packages" "$suite" "$dir" \
    "deb http://deb.debian.org/debian $suite main" \
    "deb http://deb.debian.org/debian $suite-updates main" \
    "deb http://deb.debian.org/debian-security $suite-security main"

# Links that name an absolute path (libz.so -> /lib/.../libz.so.1) would lead the linker to this
# machine's own libraries: make each one relative to the folder.
find "$dir" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    ln -sfnr "$dir$(readlink "$link")" "$link"
done
echo "$want" >"$stamp"
