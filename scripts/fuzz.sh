#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 60), one at a time, on its seed corpus. Exits non-zero on the first crash,
# leak, undefined behaviour or broken property; the reproducer is kept in build-fuzz/findings/ and
# the whole output in build-fuzz/logs/. Ends with runs, runs per second and coverage per target.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${1:-60}
shift || true

"$top/scripts/install-deps.sh"
need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed' \
    || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF
fi
cmake --build "$build" -j "$(nproc)" --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$top"/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$f" .cpp)")
    done
fi
mkdir -p "$build/findings" "$build/corpus" "$build/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
summary=()
for t in "${targets[@]}"; do
    if [ ! -x "$build/fuzz/$t" ]; then
        echo "No fuzz target $t (the targets are fuzz/fuzz_*.cpp)." >&2
        exit 2
    fi
done
for t in "${targets[@]}"; do
    seeds="$top/fuzz/corpus/$t"
    work="$build/corpus/$t" # grows across runs; the seeds in the tree stay small
    log="$build/logs/$t.log"
    mkdir -p "$work"
    echo "== $t (${seconds}s)"
    # The whole output goes to the log; progress shows only libFuzzer's summary lines.
    status=0
    "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$build/findings/$t-" "$work" "$seeds" 2>&1 |
        tee "$log" | { grep -E '^#[0-9]+[[:space:]]+(INITED|DONE|pulse)|^stat::' || true; } ||
        status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "$t: finding (exit $status); the whole output is in $log, the input in $build/findings/" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    summary+=("$(printf '%-26s %12s runs %9s/s  coverage %5s  rss %5s MB' "$t" "$runs" "$rate" "$cov" "$rss")")
done
printf '%s\n' "${summary[@]}"
echo "All fuzz targets ran without a finding."
