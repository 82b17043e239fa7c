#!/bin/bash
# Ctrl+Q read from outside: the real program opens a 1000x12000 picture of dots, and Ctrl+Q goes in
# through xdotool either with nothing else under way (ordinary) or half a second after Copy as
# Markdown started reading the dots (reading). Prints, per run and both ways in turn, the time from
# the key to the process's end (bash's wait on the child), its exit status, whether a window other
# than the editor showed at the key or after it (a dialog), whether the recovery file is whole, and
# the machine's load; then the median and the largest time of each way.
#     bench/quit_probe.sh BUILD_DIR [RUNS]
#     bench/under_load.sh --load 4 taskset -c 0,1 bench/quit_probe.sh build   # 2 cores, 4 busy beside
set -eu
# Each program has a session bus of its own, so it never hands over to another developer's.
[ -z "${QUIT_PROBE_BUS:-}" ] && exec env QUIT_PROBE_BUS=1 dbus-run-session -- "$0" "$@"
build=$(realpath "$1")
runs=${2:-10}
here=$(dirname "$(realpath "$0")")
. "$here/private_display.sh"
start_private_display
convert -size 4x4 xc:white -fill black -draw 'rectangle 0,0 1,1' "$work/tile.png"
convert -size 1000x12000 tile:"$work/tile.png" -depth 8 "$work/dots.png"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
session() { echo "$XDG_DATA_HOME/Vistrola/Recovered Session.vistrola"; }
# One picture element, read back whole by the program's own command line.
whole() { "$build/vistrola" render "$(session)" -o "$work/render.png" >/dev/null 2>&1 && echo whole || echo BROKEN; }

declare -A times
one_quit() { # WAY RUN
    local way=$1 run=$2
    export HOME=$work/$way-$run/home XDG_CONFIG_HOME=$work/$way-$run/config
    export XDG_DATA_HOME=$work/$way-$run/data XDG_RUNTIME_DIR=$work/$way-$run/run
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    "$build/vistrola" "$work/dots.png" &
    local pid=$! window=
    for _ in $(seq 1200); do
        window=$(xdotool search --onlyvisible --pid $pid --name "^Vistrola" 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && [ -s "$(session)" ] && break
        sleep 0.1
    done
    # The picture is on the canvas and kept aside; what is on screen settles.
    sleep 1
    rm -f "$(session)"
    xdotool windowfocus --sync "$window"
    if [ "$way" = reading ]; then
        xdotool key ctrl+alt+shift+c
        sleep 0.5
    fi
    local others before after status
    others=$(xdotool search --onlyvisible --pid $pid --name . 2>/dev/null | grep -vx "$window" | wc -l || true)
    before=$(now_ms)
    xdotool key ctrl+q
    set +e
    (sleep 10; kill -0 $pid 2>/dev/null && xdotool search --onlyvisible --pid $pid --name . >"$work/late" 2>/dev/null
        kill -9 $pid 2>/dev/null) &
    local watchdog=$!
    wait $pid
    status=$?
    after=$(now_ms)
    kill $watchdog 2>/dev/null; wait $watchdog 2>/dev/null
    set -e
    local dialog=none
    [ "$others" -gt 0 ] && dialog="$others at key"
    [ -s "$work/late" ] && dialog="still showing windows after 10 s" && rm -f "$work/late"
    times[$way]+="$((after - before)) "
    printf '%-8s run %2d  %5d ms  status %3d  dialog %-6s recovery %-6s load %s\n' "$way" "$run" \
        $((after - before)) "$status" "$dialog" "$(whole)" "$(cut -d' ' -f1-4 /proc/loadavg)"
}

echo "quit_probe: $(nproc) cores usable ($(taskset -pc $$ | sed 's/.*: //')), load $(cat /proc/loadavg)"
for run in $(seq "$runs"); do
    one_quit ordinary "$run"
    one_quit reading "$run"
done
for way in ordinary reading; do
    # shellcheck disable=SC2086
    sorted=$(printf '%s\n' ${times[$way]} | sort -n)
    printf '%-8s median %5d ms  largest %5d ms  (%d runs)\n' "$way" \
        "$(echo "$sorted" | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')" \
        "$(echo "$sorted" | tail -n1)" "$runs"
done
echo "load at the end: $(cat /proc/loadavg)"
