// Reads from outside how long a program's GUI thread (the thread whose id is the process id) was
// busy at a stretch: /proc/PID/task/PID/schedstat every 5 ms, a sample counting as busy when the
// thread ran or waited to run for most of it. A GUI thread busy at a stretch answers no event
// meanwhile, so the longest stretch is the longest time the window went unanswered, as a person
// meets it. Runs until the file STOP exists (or SECONDS pass).
//     cc -O2 -o gui_busy_probe gui_busy_probe.c
//     gui_busy_probe PID STOP SECONDS
//     # prints: longest_busy_ms gui_cpu_ms
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Nanoseconds run and waited to run; 0 when the thread is gone.
static int readSchedstat(const char* path, double* ran, double* waited) {
    FILE* file = fopen(path, "r");
    if (!file) {
        return 0;
    }
    unsigned long long run = 0, wait = 0;
    const int read = fscanf(file, "%llu %llu", &run, &wait);
    fclose(file);
    *ran = run / 1e6;
    *waited = wait / 1e6;
    return read == 2;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: gui_busy_probe PID STOP SECONDS\n");
        return 2;
    }
    char path[64];
    snprintf(path, sizeof path, "/proc/%s/task/%s/schedstat", argv[1], argv[1]);
    const char* stop = argv[2];
    const double end = nowMs() + atof(argv[3]) * 1e3;
    double ran0, waited0;
    if (!readSchedstat(path, &ran0, &waited0)) {
        return 1;
    }
    double lastRan = ran0, lastWaited = waited0, last = nowMs(), stretch = 0, longest = 0;
    while (nowMs() < end && access(stop, F_OK) != 0) {
        usleep(5000);
        double ran, waited;
        if (!readSchedstat(path, &ran, &waited)) {
            break;
        }
        const double now = nowMs();
        const double elapsed = now - last;
        if ((ran - lastRan) + (waited - lastWaited) >= 0.8 * elapsed) {
            stretch += elapsed;
            if (stretch > longest) {
                longest = stretch;
            }
        } else {
            stretch = 0;
        }
        lastRan = ran;
        lastWaited = waited;
        last = now;
    }
    printf("%.0f %.0f\n", longest, lastRan - ran0);
    return 0;
}
