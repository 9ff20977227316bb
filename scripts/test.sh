#!/usr/bin/env bash
# Builds everything and runs every test; ends with ctest's summary line.
#   scripts/test.sh           the normal build in build/
#   scripts/test.sh --asan    the whole suite built with ASan + UBSan in build-asan/
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--asan" ]; then
    export BUILD_DIR=${BUILD_DIR:-$top/build-asan}
    export CMAKE_EXTRA_ARGS="-DSANITIZE=ON -DBUILD_BENCHMARKS=OFF"
    # Qt and fontconfig keep caches until exit; leaks are the fuzzers' business.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
build=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
# Test volumes left behind by a killed run would keep their images busy.
"$top/scripts/ntfs-cleanup.sh" || true
trap '"$top/scripts/ntfs-cleanup.sh"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
