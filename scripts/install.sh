#!/usr/bin/env bash
# Builds (installing what the build needs) and installs both programs with their launchers,
# icons and ZAL's polkit action under the build's prefix (/usr unless configured otherwise).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo cmake --install "$build"
