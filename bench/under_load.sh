#!/usr/bin/env bash
# Runs a benchmark command twice: on the machine as it is, then with BUSY processes spinning beside
# it (half the cores unless told), each run between two lines giving /proc/loadavg (the load
# averages and the threads running at that moment). The busy processes start SETTLE seconds
# before the second run, so that the scheduler has spread them over the cores.
#
#   bench/under_load.sh [--load BUSY] [--settle SECONDS] COMMAND [ARGUMENTS...]
#   bench/under_load.sh bench/mesh_vs_cairo.sh 5
#   bench/under_load.sh build/bench/chromafold_gpu_render_bench --benchmark_filter='studio\+'
#   bench/under_load.sh xvfb-run -a build/bench/editor_bench --benchmark_filter=BackgroundSliderDrag
set -euo pipefail
busy=$(($(nproc) / 2))
settle=5
while [ $# -gt 0 ]; do
    case $1 in
    --load) busy=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: $0 [--load BUSY] [--settle SECONDS] COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

spinners=()
stop_spinners() {
    for pid in "${spinners[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait "${spinners[@]}" 2>/dev/null || true
    spinners=()
}
trap stop_spinners EXIT

run() {
    echo "== $1: $(nproc) cores, load $(cat /proc/loadavg)"
    "${@:2}"
    echo "== $1 done: load $(cat /proc/loadavg)"
}

run "without added load" "$@"
for _ in $(seq "$busy"); do
    (while :; do :; done) &
    spinners+=($!)
done
sleep "$settle"
run "$busy busy processes beside" "$@"
stop_spinners
