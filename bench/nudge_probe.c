// One key press into a running program, measured from outside as a person meets it: the key goes
// through XTEST as a keyboard's would, a region of the screen is read until it changes (the frame
// that shows the press), and the program's processor time comes from /proc: its GUI thread (the
// thread whose id is the process's) and all its threads, at the frame and SETTLE_MS after the
// press (3000 takes in an autosave 1.5 s later). bench/nudge_outside.sh builds and runs it.
//
//   nudge_probe PID KEYSYM X Y W H SETTLE_MS
//
// KEYSYM is an X keysym (Right, Left, ...) or "none", which measures a window left alone for as
// long (what the program spends doing nothing). X Y W H: root-window pixels that the key changes.
// Prints "shown-ms gui-cpu-at-frame-ms gui-cpu-total-ms process-cpu-total-ms"; shown-ms and
// gui-cpu-at-frame-ms are -1 when the region did not change within SETTLE_MS. Needs DISPLAY, the
// window focused and its threads at rest before the press.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The time a thread has run on a processor, in ms (the first number of its schedstat, in ns); 0
// when the thread is gone.
static double thread_run_ms(const char* pid, const char* tid) {
    char path[128];
    snprintf(path, sizeof path, "/proc/%s/task/%s/schedstat", pid, tid);
    FILE* file = fopen(path, "r");
    if (file == NULL) {
        return 0;
    }
    unsigned long long ns = 0;
    if (fscanf(file, "%llu", &ns) != 1) {
        ns = 0;
    }
    fclose(file);
    return ns / 1e6;
}

// The time all the process's threads now living have run, in ms.
static double process_run_ms(const char* pid) {
    char path[128];
    snprintf(path, sizeof path, "/proc/%s/task", pid);
    DIR* tasks = opendir(path);
    if (tasks == NULL) {
        return 0;
    }
    double sum = 0;
    const struct dirent* task;
    while ((task = readdir(tasks)) != NULL) {
        if (task->d_name[0] != '.') {
            sum += thread_run_ms(pid, task->d_name);
        }
    }
    closedir(tasks);
    return sum;
}

static void press(Display* display, const char* keysym) {
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

// Whether the region now differs from `before`.
static int region_changed(Display* display, const XImage* before, int x, int y, int w, int h) {
    XImage* now =
        XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (now == NULL) {
        return 0;
    }
    const int changed = memcmp(now->data, before->data, (size_t)before->bytes_per_line * h) != 0;
    XDestroyImage(now);
    return changed;
}

int main(int argc, char** argv) {
    if (argc != 8) {
        fprintf(stderr, "usage: nudge_probe PID KEYSYM X Y W H SETTLE_MS\n");
        return 2;
    }
    const char* pid = argv[1];
    const char* keysym = argv[2];
    const int x = atoi(argv[3]), y = atoi(argv[4]), w = atoi(argv[5]), h = atoi(argv[6]);
    const int settle_ms = atoi(argv[7]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "nudge_probe: no display\n");
        return 1;
    }
    XImage* before =
        XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (before == NULL) {
        fprintf(stderr, "nudge_probe: the region is not on the screen\n");
        return 1;
    }
    const int idle = strcmp(keysym, "none") == 0;
    const double gui_start = thread_run_ms(pid, pid), process_start = process_run_ms(pid);
    const double start = now_ms();
    double shown_ms = -1, gui_at_frame_ms = -1;
    if (!idle) {
        press(display, keysym);
        while (now_ms() - start < settle_ms) {
            if (region_changed(display, before, x, y, w, h)) {
                shown_ms = now_ms() - start;
                gui_at_frame_ms = thread_run_ms(pid, pid) - gui_start;
                break;
            }
            usleep(1000);
        }
    }
    const double left_ms = settle_ms - (now_ms() - start);
    if (left_ms > 0) {
        usleep((useconds_t)(left_ms * 1000));
    }
    printf("%.1f %.1f %.1f %.1f\n", shown_ms, gui_at_frame_ms, thread_run_ms(pid, pid) - gui_start,
           process_run_ms(pid) - process_start);
    XDestroyImage(before);
    XCloseDisplay(display);
    return 0;
}
