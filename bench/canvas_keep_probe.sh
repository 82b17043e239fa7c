#!/bin/bash
# The real program, read from outside: COPIES (default 100) copies of a photo-like 1600x1000
# screenshot handed over by a second start (D-Bus Open), then Ctrl+S into a file, then SIGTERM.
# Prints, for each step, the wall time, the longest time the window left a ping unanswered
# (window_ping_probe: the window manager's _NET_WM_PING every 15 ms, answered on the GUI thread,
# so a GUI thread waiting on anything shows too), the longest stretch the GUI thread was busy
# (gui_busy_probe: /proc schedstat every 5 ms), its CPU time and the machine's load, SIGTERM to
# exit included; then how many pictures the recovery file and the saved file hold, read back whole.
#     bench/canvas_keep_probe.sh BUILD_DIR [COPIES]
# Under load, reproducibly and away from other work: CPUS=4-7 BUSY=14 runs the program, its X server
# and the probes on those processors only, beside BUSY processes spinning there (14 on 4 processors
# is 3.5 runnable threads each, as an 8-processor machine at load 28).
#     CPUS=4-7 BUSY=14 XVFB_DISPLAY=260 bench/canvas_keep_probe.sh BUILD_DIR
set -eu
if [ -n "${CPUS:-}" ] && [ -z "${CANVAS_KEEP_PROBE_PINNED:-}" ]; then
    spinners=()
    for _ in $(seq "${BUSY:-0}"); do
        taskset -c "$CPUS" bash -c 'while :; do :; done' &
        spinners+=($!)
    done
    trap '[ ${#spinners[@]} -gt 0 ] && kill "${spinners[@]}" 2>/dev/null' EXIT
    sleep 3
    echo "on CPUs $CPUS beside ${BUSY:-0} busy processes, load $(cut -d' ' -f1-4 /proc/loadavg)"
    status=0
    CANVAS_KEEP_PROBE_PINNED=1 taskset -c "$CPUS" "$0" "$@" || status=$?
    exit $status
fi
# The program and its later starts share a session bus of their own.
[ -z "${CANVAS_KEEP_PROBE_BUS:-}" ] && exec env CANVAS_KEEP_PROBE_BUS=1 dbus-run-session -- "$0" "$@"
build=$(realpath "$1")
copies=${2:-100}
here=$(dirname "$(realpath "$0")")
. "$here/private_display.sh"
start_private_display
cc -O2 -o "$work/busy" "$here/gui_busy_probe.c"
cc -O2 -o "$work/ping" "$here/window_ping_probe.c" -lX11
convert -size 1600x1000 -seed 7 plasma:fractal -depth 8 "$work/shot.png"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
session="$XDG_DATA_HOME/Vistrola/Recovered Session.vistrola"

now() { date +%s.%N; }
settled_at=0
# How many elements a canvas file holds, read back whole; "unreadable" otherwise.
elements() { "$build/vistrola" render "$1" -o "$work/render.png" >/dev/null 2>&1 && \
    python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["elements"]))' "$1" || echo unreadable; }
# Waits until the file exists and has not changed for 5 s; `settled_at` is when it last changed.
settled() {
    local last= same=0
    while [ $same -lt 50 ]; do
        local stamp; stamp=$(stat -c %y.%s "$1" 2>/dev/null || true)
        if [ -n "$stamp" ] && [ "$stamp" = "$last" ]; then same=$((same + 1)); else same=0; settled_at=$(now); fi
        last=$stamp
        sleep 0.1
    done
}

"$build/vistrola" & pid=$!
for _ in $(seq 600); do
    window=$(xdotool search --pid $pid --name "^Vistrola" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
sleep 2

step() { # NAME: starts the outside reading for one step
    rm -f "$work/stop"
    "$work/busy" "$pid" "$work/stop" 900 > "$work/busy.out" &
    busy_pid=$!
    "$work/ping" "$window" "$work/stop" 900 > "$work/ping.out" &
    ping_pid=$!
    step_name=$1 step_start=$(now)
}
done_step() {
    touch "$work/stop"; wait "$busy_pid" "$ping_pid" || true
    printf '%-22s %8.0f ms  longest ping %6s ms  longest busy %6s ms  gui cpu %6s ms  load %s\n' "$step_name" \
        "$(echo "($settled_at - $step_start) * 1000" | bc)" "$(cut -d' ' -f1 "$work/ping.out")" \
        "$(cut -d' ' -f1 "$work/busy.out")" \
        "$(cut -d' ' -f2 "$work/busy.out")" "$(cut -d' ' -f1-3 /proc/loadavg)"
}

step "hand over + autosave"
args=(); for _ in $(seq "$copies"); do args+=("$work/shot.png"); done
"$build/vistrola" "${args[@]}"
settled "$session"
done_step

xdotool windowfocus --sync "$window" key ctrl+s
for _ in $(seq 600); do
    dialog=$(xdotool search --onlyvisible --name "^Save$" 2>/dev/null | head -n1 || true)
    [ -n "$dialog" ] && break; sleep 0.1
done
sleep 1
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$work/saved.vistrola"
sleep 0.5
step "Ctrl+S (from Return)"
xdotool key Return
settled "$work/saved.vistrola"
done_step

# A nudge, so the canvas is unsaved again, and SIGTERM within the autosave's wait.
xdotool windowfocus --sync "$window" key ctrl+a Right
sleep 0.3
step "SIGTERM to exit"
kill -TERM "$pid"
while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
settled_at=$(now)
done_step
echo "recovery file: $(elements "$session") elements; saved file: $(elements "$work/saved.vistrola") elements"
