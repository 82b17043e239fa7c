// Starts a program and watches the X screen until a colour shows, as a person waits for a picture
// to appear; then, at a given time after the start, reads the program's resident memory and ends
// it. Prints "first-picture-ms settled-rss-MiB cpu-ms" (cpu: the program's user and system time
// by then). bench/editor_vs_ksnip.sh builds and runs it.
//
//   first_picture_probe RRGGBB SETTLE_MS program [arguments...]
//
// SETTLE_MS written as +N counts from the first picture instead of the start.
// The colour must cover at least 64 pixels of the screen, so a few pixels of it elsewhere do not
// count. Needs DISPLAY; gives up after 30 s.
#define _GNU_SOURCE
#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long clock_ticks(void) {
    static long ticks = 0;
    if (ticks == 0) {
        ticks = sysconf(_SC_CLK_TCK);
    }
    return ticks;
}

// The text of /proc/<pid>/<name>, at most `size` - 1 bytes; 0 when the process is gone.
static int read_proc(pid_t pid, const char* name, char* text, size_t size) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, name);
    FILE* file = fopen(path, "r");
    if (file == NULL) {
        return 0;
    }
    const size_t length = fread(text, 1, size - 1, file);
    fclose(file);
    text[length] = 0;
    return 1;
}

// Resident memory of a process in MiB, from /proc; -1 when it is gone.
static double resident_mib(pid_t pid) {
    char text[4096];
    const char* line = read_proc(pid, "status", text, sizeof text) ? strstr(text, "VmRSS:") : NULL;
    return line == NULL ? -1 : atof(line + 6) / 1024;
}

// User and system time of a process in milliseconds, from /proc; -1 when it is gone.
static double cpu_ms(pid_t pid) {
    char text[4096];
    if (!read_proc(pid, "stat", text, sizeof text)) {
        return -1;
    }
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const char* rest = strrchr(text, ')');
    if (rest == NULL) {
        return -1;
    }
    unsigned long user = 0, system = 0;
    // State is field 3; utime and stime are fields 14 and 15.
    if (sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) {
        return -1;
    }
    return (user + system) * 1e3 / clock_ticks();
}

// Whether at least 64 pixels of the root window have the colour.
static int screen_shows(xcb_connection_t* connection, xcb_screen_t* screen, uint32_t rgb) {
    xcb_get_image_cookie_t cookie =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, UINT32_MAX);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, NULL);
    if (reply == NULL) {
        return 0;
    }
    const uint32_t* pixels = (const uint32_t*)xcb_get_image_data(reply);
    const int count = xcb_get_image_data_length(reply) / 4;
    int found = 0;
    for (int i = 0; i < count && found < 64; i += 7) {
        found += (pixels[i] & 0xffffff) == rgb;
    }
    free(reply);
    return found >= 64;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s RRGGBB SETTLE_MS program [arguments...]\n", argv[0]);
        return 2;
    }
    const uint32_t rgb = (uint32_t)strtoul(argv[1], NULL, 16);
    const int fromPicture = argv[2][0] == '+';
    const double settle = atof(argv[2] + fromPicture);
    xcb_connection_t* connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen->root_depth < 24) {
        fprintf(stderr, "the screen needs 24-bit colour\n");
        return 1;
    }

    // A few looks before the start: the first ones fault in the 16 MB replies of a large screen,
    // which took a look up to 100 ms and would have counted against whichever program is quicker.
    for (int i = 0; i < 3; ++i) {
        screen_shows(connection, screen, rgb);
    }
    const double started = now_ms();
    // Started without fork's copy-on-write: after a fork, this process's next look wrote its
    // 16 MB buffer page by page through faults, some 70 ms in which nothing was seen.
    pid_t child;
    if (posix_spawnp(&child, argv[3], NULL, NULL, argv + 3, environ) != 0) {
        fprintf(stderr, "cannot start %s\n", argv[3]);
        return 1;
    }
    double first = -1;
    while (now_ms() - started < 30000) {
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "%s ended before it showed the picture\n", argv[3]);
            return 1;
        }
        if (screen_shows(connection, screen, rgb)) {
            first = now_ms() - started;
            break;
        }
        usleep(2000);
    }
    if (first < 0) {
        fprintf(stderr, "%s showed no picture within 30 s\n", argv[3]);
        kill(child, SIGKILL);
        return 1;
    }
    const double remaining = settle + (fromPicture ? first : 0) - (now_ms() - started);
    if (remaining > 0) {
        usleep((useconds_t)(remaining * 1000));
    }
    const double rss = resident_mib(child);
    const double cpu = cpu_ms(child);
    kill(child, SIGTERM);
    for (int i = 0; i < 200 && waitpid(child, NULL, WNOHANG) != child; ++i) {
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    printf("%.1f %.1f %.1f\n", first, rss, cpu);
    xcb_disconnect(connection);
    return 0;
}
