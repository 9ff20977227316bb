#!/usr/bin/env bash
# Builds the Debian packages velmora-zal and velmora-horvane into the given folder (default
# build/packages).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
out=${1:-$build/packages}
"$top/scripts/build.sh"
mkdir -p "$out"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake"
ls "$out"/*.deb
