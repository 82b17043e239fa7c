# Sourced by the benchmarks that open real windows. Each run gets a work folder of its own with a
# private Xvfb in it, both gone when the script ends, and a screenshot-like picture to open.

# Sets `work` to a new folder and starts a 2560x1600 Xvfb as DISPLAY (display XVFB_DISPLAY when
# set, else a free one); both are removed on exit.
start_private_display() {
    work=$(mktemp -d)
    xvfb_pid=
    trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
    if [ -n "${XVFB_DISPLAY:-}" ]; then
        # A display number of the caller's own, where the machine hands out ranges.
        Xvfb ":$XVFB_DISPLAY" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        DISPLAY=:$XVFB_DISPLAY
        export DISPLAY
        for _ in $(seq 100); do
            xdpyinfo >/dev/null 2>&1 && return
            sleep 0.1
        done
        echo "display :$XVFB_DISPLAY did not start (taken?)" >&2
        exit 1
    fi
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    DISPLAY=:$(head -n1 "$work/display")
    export DISPLAY
}

# paint_screenshot FILE PANEL_COLOUR: 1920x1080, a title bar, a dark sidebar and a large panel.
paint_screenshot() {
    convert -size 1920x1080 xc:'#f6f6f8' -fill '#e2e4e8' -draw 'rectangle 0,0 1919,55' \
        -fill '#262a36' -draw 'rectangle 0,56 319,1079' -fill "$2" -draw 'rectangle 600,200 1500,800' \
        -depth 8 "$1"
}
