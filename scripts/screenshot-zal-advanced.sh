#!/usr/bin/env bash
# Renders ZAL's "Advanced Security Settings" dialog under a virtual display for review:
#   scripts/screenshot-zal-advanced.sh [output folder]   (default: build/screenshots/zal-advanced)
# Makes the populated demo NTFS volume and shows a folder's entries with expanded rows
# (editor.png), the busy state (busy.png), a file with inherited entries (inherited.png) and the
# texts of an empty and a null DACL (empty.png, null.png), then unmounts the volume.
# Needs root (ntfs-3g mount), like the NTFS tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
out=${1:-$build/screenshots/zal-advanced}

"$top/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j2 --target zal_advanced_shot zal-demo-volume

work=$(mktemp -d /tmp/zal-advanced-shot-XXXXXX)
mnt="$work/mnt"
mkdir -p "$mnt" "$out"
cleanup() {
    if mountpoint -q "$mnt"; then
        fusermount -u "$mnt" 2>/dev/null || umount "$mnt" || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$build/zal/tools/zal-demo-volume" "$work/demo.img" "$mnt"
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/zal/advanced/zal_advanced_shot" "$out" "$mnt"
echo "Screenshots in $out"
