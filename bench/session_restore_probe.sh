#!/bin/bash
# A large session offered and restored, read from outside as a person meets it. A recovery file of
# PICTURES (default 68) desktop screenshots of 1920x1080 (about 2.7 MB of PNG each, 251.6 MB for
# 68: what 100 copies handed over leave), either copies of one screenshot or each its own
# (DISTINCT=1), waits in the data folder as a killed program leaves it. Each run starts the program
# on a private Xvfb without a session bus and prints: the time from the editor window showing to
# the restore question showing; Return, then the time until the restored canvas is on the window
# (its title marked unsaved); the longest time the window left a _NET_WM_PING unanswered over the
# whole run, and over the restore alone (bench/window_ping_probe.c, every 15 ms); the program's
# processor time; then a SIGTERM 0.5 s after Return, the time to the process's end, its status,
# and whether the recovery file is byte for byte as it was. The machine's load with each line.
#     bench/session_restore_probe.sh BUILD_DIR [RUNS]
#     BUSY=16 bench/session_restore_probe.sh BUILD_DIR    # beside 16 busy processes
#     DISTINCT=1 PICTURES=68 bench/session_restore_probe.sh BUILD_DIR
#     WAYS=restore bench/session_restore_probe.sh BUILD_DIR    # no SIGTERM runs
set -eu
build=$(realpath "$1")
runs=${2:-3}
pictures=${PICTURES:-68}
here=$(dirname "$(realpath "$0")")
. "$here/private_display.sh"
start_private_display
spinners=()
stop_spinners() { [ ${#spinners[@]} -gt 0 ] && kill "${spinners[@]}" 2>/dev/null; true; }
trap 'stop_spinners; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/ping" "$here/window_ping_probe.c" -lX11
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus

# make_screenshot OUT SEED: a desktop with a photo-like wallpaper, a top bar, a dock and a mail
# window with lines of text, a sidebar and a picture, shifted and worded by the seed.
make_screenshot() {
    local out=$1 seed=$2 dx=$(($2 % 40)) dy=$(($2 % 30)) lines=() y
    for y in $(seq 0 15); do
        lines+=(-annotate "+$((640 + dx))+$((260 + dy + y * 26))"
            "Message $((seed * 31 + y)): the build of branch job/$((seed + y)) finished in $((y + 3)) min $((seed % 60)) s")
    done
    convert -size 1920x1080 -seed "$seed" plasma:fractal \
        -fill '#20242cee' -draw 'rectangle 0,0 1919,31' \
        -fill '#f5f6f8' -draw "rectangle $((300 + dx)),$((140 + dy)) $((1450 + dx)),$((830 + dy))" \
        -fill '#e3e6ea' -draw "rectangle $((300 + dx)),$((140 + dy)) $((1450 + dx)),$((184 + dy))" \
        -fill '#2a2f3b' -draw "rectangle $((300 + dx)),$((185 + dy)) $((600 + dx)),$((830 + dy))" \
        -fill '#4c8bf5' -draw "roundrectangle $((320 + dx)),$((200 + dy)) $((580 + dx)),$((236 + dy)) 8,8" \
        -fill '#1d1f24cc' -draw 'roundrectangle 660,1010 1260,1070 16,16' \
        -font DejaVu-Sans -pointsize 15 -fill '#23262d' "${lines[@]}" \
        -fill '#c9ced8' -annotate "+$((330 + dx))+$((280 + dy))" 'Inbox  Sent  Drafts  Archive' \
        \( -size 480x240 -seed "$((seed + 1000))" plasma:fractal \) -geometry "+$((1040 + dx))+$((650 + dy))" \
        -composite -depth 8 "$out"
}
export -f make_screenshot
mkdir -p "$work/shots"
if [ -n "${DISTINCT:-}" ]; then
    seq "$pictures" | xargs -P "$(nproc)" -I{} bash -c 'make_screenshot "$0/shots/{}.png" {}' "$work"
else
    make_screenshot "$work/shots/1.png" 1
    for i in $(seq 2 "$pictures"); do ln "$work/shots/1.png" "$work/shots/$i.png"; done
fi
# The program's own command line writes the canvas file, as the editor's autosave would.
mapfile -t shots < <(ls "$work/shots/"*.png | sort -V)
"$build/vistrola" compose "${shots[@]}" -s 1 -o "$work/composed.png" --save "$work/session.vistrola" --quiet
echo "session_restore_probe: $pictures pictures ($(du -b "$work/shots/1.png" | cut -f1) bytes the first)," \
    "recovery file $(du -b "$work/session.vistrola" | cut -f1) bytes, $(nproc) cores"

if [ -n "${BUSY:-}" ]; then
    for _ in $(seq "$BUSY"); do
        bash -c 'while :; do :; done' &
        spinners+=($!)
    done
    sleep 3
    echo "beside $BUSY busy processes"
fi

now_ms() { echo $(($(date +%s%N) / 1000000)); }
role_of() { xprop -id "$1" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p'; }
# The program's visible window of that role, or nothing.
window_of() { # PID ROLE
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" --name . 2>/dev/null); do
        [ "$(role_of "$w")" = "$2" ] && echo "$w" && return
    done
    true
}
cpu_ms() { awk '{print ($14 + $15) * 10}' "/proc/$1/stat" 2>/dev/null || echo 0; }

one_run() { # RUN WAY (restore: wait for the canvas; sigterm: SIGTERM 0.5 s after Return)
    local run=$1 way=$2
    export HOME=$work/$way-$run/home XDG_CONFIG_HOME=$work/$way-$run/config
    export XDG_DATA_HOME=$work/$way-$run/data XDG_RUNTIME_DIR=$work/$way-$run/run
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/Vistrola" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    local session="$XDG_DATA_HOME/Vistrola/Recovered Session.vistrola"
    cp "$work/session.vistrola" "$session"
    local load_before; load_before=$(cut -d' ' -f1 /proc/loadavg)
    "$build/vistrola" & local pid=$!
    local editor= offer= shown= asked= all_ping=
    while [ -z "$offer" ] && kill -0 $pid 2>/dev/null; do
        if [ -z "$editor" ]; then
            editor=$(window_of $pid vistrola.editor)
            if [ -n "$editor" ]; then
                shown=$(now_ms)
                rm -f "$work/stop"
                "$work/ping" "$editor" "$work/stop" 900 >"$work/ping-all.out" &
                all_ping=$!
            fi
        fi
        [ -n "$editor" ] && offer=$(window_of $pid vistrola.restoreSession)
        [ -n "$offer" ] && asked=$(now_ms)
        sleep 0.02
    done
    local to_question=$((asked - shown))
    [ "$run" = 1 ] && [ "$way" = restore ] && import -window root "$work/question.png" 2>/dev/null &&
        cp "$work/question.png" "${SHOTS:-/tmp}/session_restore_question.png"
    rm -f "$work/stop-restore"
    "$work/ping" "$editor" "$work/stop-restore" 900 >"$work/ping-restore.out" &
    local restore_ping=$!
    xdotool windowfocus --sync "$offer" key Return
    local answered; answered=$(now_ms)
    if [ "$way" = sigterm ]; then
        sleep 0.5
        local before; before=$(now_ms)
        kill -TERM $pid
        set +e; wait $pid; local status=$?; set -e
        local after; after=$(now_ms)
        touch "$work/stop" "$work/stop-restore"
        wait "$all_ping" "$restore_ping" 2>/dev/null || true
        local same=changed
        cmp -s "$session" "$work/session.vistrola" && same=unchanged
        printf 'run %d sigterm: window to question %6d ms  SIGTERM to exit %5d ms  status %d  recovery file %s  load %s-%s\n' \
            "$run" "$to_question" $((after - before)) "$status" "$same" "$load_before" "$(cut -d' ' -f1 /proc/loadavg)"
        return
    fi
    local restored= shot_pid=
    if [ "$run" = 1 ]; then
        (sleep 1.5; import -window root "${SHOTS:-/tmp}/session_restore_restoring.png" 2>/dev/null) &
        shot_pid=$!
    fi
    while [ -z "$restored" ] && kill -0 $pid 2>/dev/null; do
        [ "$(xdotool getwindowname "$editor" 2>/dev/null)" = "Vistrola*" ] && restored=$(now_ms)
        sleep 0.02
    done
    touch "$work/stop-restore"; wait $restore_ping || true
    sleep 1
    local cpu; cpu=$(cpu_ms $pid)
    [ "$run" = 1 ] && import -window root "${SHOTS:-/tmp}/session_restore_restored.png" 2>/dev/null
    touch "$work/stop"
    kill -KILL $pid; wait $pid 2>/dev/null || true
    wait "$all_ping" $shot_pid 2>/dev/null || true
    printf 'run %d restore: window to question %6d ms  Return to canvas %6d ms  longest ping %5s ms (restoring %5s ms)  cpu %6d ms  load %s-%s\n' \
        "$run" "$to_question" $((restored - answered)) "$(cut -d' ' -f1 "$work/ping-all.out")" \
        "$(cut -d' ' -f1 "$work/ping-restore.out")" "$cpu" "$load_before" "$(cut -d' ' -f1 /proc/loadavg)"
}

for run in $(seq "$runs"); do
    for way in ${WAYS:-restore sigterm}; do
        one_run "$run" "$way"
    done
done
