#!/usr/bin/env bash
# Renders ZAL's main window under a virtual display for review:
#   scripts/screenshot-zal.sh [output folder]      (default: build/screenshots/zal)
# Makes the populated demo NTFS volume, shows the drives view as a user first sees it
# (drives.png), the volume in Browse Mode (browse.png) and its Users folder (browse_users.png),
# the account picker at the volume's Windows accounts (picker.png), the same items in Edit Mode
# (edit.png) and Edit Mode at 650 pixels (edit_narrow.png), the quick-set options dialog
# (options.png), its trustee menu (trustee_menu.png), the right-click menu (list_menu.png), an
# ordinary folder (non_ntfs.png) and the window as a user without administrator rights sees it
# (not_admin*.png), and the restore dialog after restoring a backup of the volume's items
# (restore_backup.png) and in defaults mode (restore_defaults.png), then unmounts the volume.
# Needs root (ntfs-3g mount), like the NTFS tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
out=${1:-$build/screenshots/zal}

"$top/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j2 --target zal_main_window_shot zal_restore_shot zal-demo-volume

work=$(mktemp -d /tmp/zal-shot-XXXXXX)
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
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/zal/app/zal_main_window_shot" "$out" "$mnt"
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/zal/backup/zal_restore_shot" "$out" "$mnt"
echo "Screenshots in $out"
