#!/usr/bin/env bash
# Renders ZAL's user-interface controls under a virtual display for review:
#   scripts/screenshot-zal-ui.sh [output folder]      (default: build/screenshots/zal-ui)
# Writes, for the themed look (Qt's Fusion style) and the classic look (Qt's "windows" style):
# about.png, buttons.png (normal, hot, disabled), progress.png (moving block and filling bar),
# menus.png (main menu and the other popups), file_and_folder.png and wait_filling.png; and in
# bulk/ the tree-apply dialogs: progress_counting.png, progress_writing.png, progress_done.png,
# progress_long_texts.png, replace_children.png, remove_inherit.png, wait_marquee.png.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
out=${1:-$build/screenshots/zal-ui}

"$top/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j2 --target zal_ui_gallery zal_bulk_gallery

gallery="$build/zal/ui/zal_ui_gallery"
xvfb-run -a -s "-screen 0 1600x1000x24" "$gallery" "$out/themed" fusion
xvfb-run -a -s "-screen 0 1600x1000x24" "$gallery" "$out/classic" windows
bulk="$build/zal/bulk/zal_bulk_gallery"
xvfb-run -a -s "-screen 0 1600x1000x24" "$bulk" "$out/themed/bulk" fusion
xvfb-run -a -s "-screen 0 1600x1000x24" "$bulk" "$out/classic/bulk" windows
echo "Screenshots in $out"
