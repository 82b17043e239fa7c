// A cairo mesh pattern of the same 4 x 4 lattice as the mesh renderer's benchmark surface, painted
// into an ARGB32 image on one core; prints the median milliseconds of one paint, wall-clock and
// processor time.
#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double seconds(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static int compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    const int width = argc > 1 ? atoi(argv[1]) : 1920;
    const int height = argc > 2 ? atoi(argv[2]) : 1080;
    const int runs = argc > 3 ? atoi(argv[3]) : 15;
    static const unsigned colors[16] = {0x1d3b8f, 0x5b2a86, 0xe0457b, 0xff9f1c, 0x1b9aaa, 0xf2f2f2,
                                        0xffbf69, 0xcb997e, 0x0b132b, 0x2ec4b6, 0x8338ec, 0x3a86ff,
                                        0x06d6a0, 0x118ab2, 0xef476f, 0xffd166};
    double x[4][4], y[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const double wobble = ((r * 4 + c) % 3 - 1) * 0.04;
            x[r][c] = (c / 3.0 + (c % 3 ? wobble : 0)) * width;
            y[r][c] = (r / 3.0 + (r % 3 ? -wobble : 0)) * height;
        }
    }
    // Nine patches with straight sides, one per cell of the lattice.
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
            cairo_mesh_pattern_begin_patch(mesh);
            cairo_mesh_pattern_move_to(mesh, x[r][c], y[r][c]);
            for (int k = 1; k < 4; ++k) {
                cairo_mesh_pattern_line_to(mesh, x[corners[k][0]][corners[k][1]], y[corners[k][0]][corners[k][1]]);
            }
            for (int k = 0; k < 4; ++k) {
                const unsigned color = colors[corners[k][0] * 4 + corners[k][1]];
                cairo_mesh_pattern_set_corner_color_rgb(mesh, k, (color >> 16) / 255.0,
                                                        ((color >> 8) & 255) / 255.0, (color & 255) / 255.0);
            }
            cairo_mesh_pattern_end_patch(mesh);
        }
    }
    double* times = malloc(sizeof(double) * (size_t)runs);
    double* cpuTimes = malloc(sizeof(double) * (size_t)runs);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    for (int run = -1; run < runs; ++run) {
        const double start = seconds(CLOCK_MONOTONIC);
        const double cpuStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0.0625, 0.0625, 0.125);
        cairo_paint(cr);
        cairo_set_source(cr, mesh);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (run >= 0) {
            times[run] = (seconds(CLOCK_MONOTONIC) - start) * 1000;
            cpuTimes[run] = (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) * 1000;
        }
    }
    qsort(times, (size_t)runs, sizeof(double), compare);
    qsort(cpuTimes, (size_t)runs, sizeof(double), compare);
    printf("%.2f %.2f\n", times[runs / 2], cpuTimes[runs / 2]);
    cairo_surface_destroy(surface);
    cairo_pattern_destroy(mesh);
    free(times);
    free(cpuTimes);
    return 0;
}
