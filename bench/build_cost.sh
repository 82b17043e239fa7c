#!/usr/bin/env bash
# What CI's clean run costs on a few cores: a clean build without the compiler cache, the whole
# suite and the fuzzer's build, each with its wall and processor time, the slowest compiles and the
# load. Usage: bench/build_cost.sh [cores, default 2] [folder for the builds, default a temporary one]
# Extra cmake options go in BUILD_COST_CMAKE_OPTIONS, e.g. "-DVISTROLA_UNITY_BUILD=OFF" for a
# comparison.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:-2}
out=${2:-$(mktemp -d)}
cpus=$(($(nproc) - cores))-$(($(nproc) - 1))
export CCACHE_DISABLE=1

timed() { # label, command...
    local label=$1
    shift
    local before
    before=$(cut -d' ' -f1 /proc/loadavg)
    /usr/bin/time -f '%e %U %S' -o "$out/$label.time" taskset -c "$cpus" "$@" >"$out/$label.log" 2>&1 ||
        echo "$label: failed, see $out/$label.log"
    read -r wall user system <"$out/$label.time"
    printf '%-6s wall %6.0f s   cpu %6.1f min   load %s -> %s\n' "$label" "$wall" \
        "$(echo "($user + $system) / 60" | bc -l)" "$before" "$(cut -d' ' -f1 /proc/loadavg)"
}

echo "cores $cpus, builds in $out"
cmake -S "$top" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTROLA_WERROR=ON ${BUILD_COST_CMAKE_OPTIONS:-} >/dev/null
timed build ninja -C "$out/build" -j "$cores"
echo "slowest compiles (s):"
awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { printf "%7.1f  %s\n", ($2 - $1) / 1000, $4 }' "$out/build/.ninja_log" |
    sort -rn | head -8
timed suite env OMP_THREAD_LIMIT=1 ctest --test-dir "$out/build" -j "$cores" --timeout 900
grep -E 'tests passed|tests failed' "$out/suite.log" || true
CC=clang-14 CXX=clang++-14 cmake -S "$top/tests/fuzz" -B "$out/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
timed fuzz ninja -C "$out/fuzz" -j "$cores"
echo "with 60 s of fuzzing, CI takes about the sum of the three walls plus a minute"
