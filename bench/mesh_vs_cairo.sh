#!/usr/bin/env bash
# The CPU mesh renderer's 4x4 surface at 1920x1080 against cairo's mesh pattern of the same lattice
# (bench/cairo_mesh_pattern.c) on one core, one run of each in turn, RUNS times (the ratio of each
# pair holds while the machine's speed drifts): ours on every core, cairo on one; wall-clock and
# processor time of all threads, medians, with the load average. On a loaded machine "every core"
# is what the others leave, so the processor-time ratio shows what the spread over threads costs.
#
#   bench/mesh_vs_cairo.sh [RUNS]       (after ./scripts/build; RUNS defaults to 7)
#
# BUILD names another build folder to measure (default: build/). Needs libcairo2-dev.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
build=${BUILD:-$top/build}
surface_bench=$build/bench/chromafold_render_bench
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cc -O2 -o "$work/cairo_mesh_pattern" "$top/bench/cairo_mesh_pattern.c" $(pkg-config --cflags --libs cairo)
load_before=$(cut -d' ' -f1-4 /proc/loadavg)
: >"$work/surface"
for _ in $(seq "$runs"); do
    read -r cairo_wall cairo_cpu < <("$work/cairo_mesh_pattern" 1920 1080 3)
    read -r ours_wall ours_cpu < <("$surface_bench" --benchmark_filter='^Surface4x4/1920/1080' \
        --benchmark_format=csv 2>/dev/null | awk -F, '/Surface4x4/ { print $3, $4 }')
    echo "$ours_wall $ours_cpu $cairo_wall $cairo_cpu" >>"$work/surface"
done
column_median() { cut -d' ' -f"$1" "$work/surface" | median; }
wall_ratio=$(awk '{ print $1 / $3 }' "$work/surface" | median)
cpu_ratio=$(awk '{ print $2 / $4 }' "$work/surface" | median)
printf '%s\n' "mesh 4x4 surface at 1920x1080, $runs runs each in turn, medians, $cores cores," \
    "  load before $load_before, after $(cut -d' ' -f1-4 /proc/loadavg):"
printf '  %-28s wall %7.2f ms  cpu %7.2f ms\n' "vistrola on $cores cores" "$(column_median 1)" "$(column_median 2)"
printf '  %-28s wall %7.2f ms  cpu %7.2f ms\n' "cairo mesh pattern, 1 thread" "$(column_median 3)" "$(column_median 4)"
printf '  wall ratio (median of pairs) %.3f (goal <= 0.25); cpu ratio %.3f (goal <= 1)\n' "$wall_ratio" "$cpu_ratio"
