#!/usr/bin/env bash
# Builds and starts one program: scripts/run.sh zal | horvane
#
# zal: run as root where /dev/fuse exists, it first makes and mounts a small demo NTFS volume
#      (folders and files with varied owners, allow, deny and inherited entries) and unmounts it
#      when ZAL ends. Elsewhere ZAL starts on the machine's volumes.
# horvane: started without the right to set the system clock unless HORVANE_ALLOW_CLOCK=1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
program=${1:-zal}

BUILD_DIR=$build "$top/scripts/build.sh"

case "$program" in
zal)
    if [ "$(id -u)" -eq 0 ] && [ -c /dev/fuse ] && [ -x "$build/zal/tools/zal-demo-volume" ]; then
        demo=$(mktemp -d /tmp/zal-demo-XXXXXX)
        mnt="$demo/volume"
        cleanup() {
            umount "$mnt" 2>/dev/null || fusermount3 -u "$mnt" 2>/dev/null || true
            rm -rf "$demo"
        }
        trap cleanup EXIT INT TERM
        mkdir -p "$mnt"
        "$build/zal/tools/zal-demo-volume" "$demo/demo.img" "$mnt"
        echo "Demo NTFS volume mounted at $mnt"
        "$build/zal/zal"
    else
        exec "$build/zal/zal"
    fi
    ;;
horvane)
    if [ "${HORVANE_ALLOW_CLOCK:-0}" != 1 ] && command -v capsh >/dev/null; then
        exec capsh --drop=cap_sys_time -- -c "exec '$build/horvane/horvane'"
    fi
    exec "$build/horvane/horvane"
    ;;
*)
    echo "usage: $0 zal|horvane" >&2
    exit 2
    ;;
esac
