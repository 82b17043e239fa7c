// What `vistrola compose` does to one screenshot, done by libvips in one process: load the PNG,
// resize it to the picture's frame, round its corners with a mask, put it with a blurred shadow
// over a vertical gradient (or over nothing) and save a PNG. bench/compose_vs_imagemagick.sh builds
// and times it.
//
//   vips_compose in.png out.png WIDTH HEIGHT PICTURE_WIDTH PICTURE_HEIGHT RADIUS SIGMA DROP [none]
//
// The canvas is WIDTH x HEIGHT, the picture PICTURE_WIDTH x PICTURE_HEIGHT in its centre with
// corners of RADIUS; the shadow is the picture's shape blurred by SIGMA at opacity 0.34, moved
// down by DROP. All in pixels. With "none" the canvas is transparent and the PNG keeps its alpha,
// as `vistrola compose -b none` writes it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vips/vips.h>

// The same pixels read as sRGB: images made from grey or black bands count as "multiband", which
// compositing cannot convert.
static VipsImage* as_srgb(VipsObject* scope, VipsImage* image) {
    VipsImage* srgb;
    if (image == NULL || vips_copy(image, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, NULL)) {
        return NULL;
    }
    vips_object_local(scope, srgb);
    return srgb;
}

static VipsImage* rounded_mask(VipsObject* scope, int width, int height, int radius) {
    VipsImage* mask;
    if (vips_black(&mask, width, height, NULL)) {
        return NULL;
    }
    vips_object_local(scope, mask);
    VipsImage* owned = vips_image_copy_memory(mask);
    if (owned == NULL) {
        return NULL;
    }
    vips_object_local(scope, owned);
    double white[] = {255};
    if (vips_draw_rect(owned, white, 1, radius, 0, width - 2 * radius, height, "fill", TRUE, NULL) ||
        vips_draw_rect(owned, white, 1, 0, radius, width, height - 2 * radius, "fill", TRUE, NULL)) {
        return NULL;
    }
    const int corners[4][2] = {{radius, radius},
                               {width - 1 - radius, radius},
                               {radius, height - 1 - radius},
                               {width - 1 - radius, height - 1 - radius}};
    for (int i = 0; i < 4; ++i) {
        if (vips_draw_circle(owned, white, 1, corners[i][0], corners[i][1], radius, "fill", TRUE, NULL)) {
            return NULL;
        }
    }
    VipsImage* bytes;
    if (vips_cast_uchar(owned, &bytes, NULL)) {
        return NULL;
    }
    vips_object_local(scope, bytes);
    return bytes;
}

// A vertical gradient from `top` to `bottom` (RGB, 0...255) as an 8-bit RGB image.
static VipsImage* gradient(VipsObject* scope, int width, int height, const double top[3],
                           const double bottom[3]) {
    VipsImage *ramp, *turned, *scaled, *bands, *coloured, *bytes;
    // vips_grey runs 0...1 from left to right; turned, it runs down a width x height image.
    if (vips_grey(&ramp, height, width, NULL)) {
        return NULL;
    }
    vips_object_local(scope, ramp);
    if (vips_rot90(ramp, &turned, NULL)) {
        return NULL;
    }
    vips_object_local(scope, turned);
    if (vips_flip(turned, &scaled, VIPS_DIRECTION_HORIZONTAL, NULL)) {
        return NULL;
    }
    vips_object_local(scope, scaled);
    VipsImage* three[] = {scaled, scaled, scaled};
    if (vips_bandjoin(three, &bands, 3, NULL)) {
        return NULL;
    }
    vips_object_local(scope, bands);
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = bottom[i] - top[i];
        b[i] = top[i];
    }
    if (vips_linear(bands, &coloured, a, b, 3, NULL)) {
        return NULL;
    }
    vips_object_local(scope, coloured);
    if (vips_cast_uchar(coloured, &bytes, NULL)) {
        return NULL;
    }
    vips_object_local(scope, bytes);
    return bytes;
}

// A fully transparent RGBA image.
static VipsImage* transparent(VipsObject* scope, int width, int height) {
    VipsImage *clear, *bytes;
    if (vips_black(&clear, width, height, "bands", 4, NULL)) {
        return NULL;
    }
    vips_object_local(scope, clear);
    if (vips_cast_uchar(clear, &bytes, NULL)) {
        return NULL;
    }
    vips_object_local(scope, bytes);
    return bytes;
}

static int compose(VipsObject* scope, int argc, char** argv) {
    const char* in = argv[1];
    const char* out = argv[2];
    const int width = atoi(argv[3]), height = atoi(argv[4]);
    const int pw = atoi(argv[5]), ph = atoi(argv[6]);
    const int radius = atoi(argv[7]);
    const double sigma = atof(argv[8]);
    const int drop = atoi(argv[9]);
    const int clear = argc > 10 && strcmp(argv[10], "none") == 0;

    VipsImage* shot = vips_image_new_from_file(in, "access", VIPS_ACCESS_SEQUENTIAL, NULL);
    if (shot == NULL) {
        return -1;
    }
    vips_object_local(scope, shot);
    VipsImage *rgb, *resized;
    if (vips_extract_band(shot, &rgb, 0, "n", 3, NULL)) {
        return -1;
    }
    vips_object_local(scope, rgb);
    if (vips_resize(rgb, &resized, (double)pw / shot->Xsize, "vscale", (double)ph / shot->Ysize, NULL)) {
        return -1;
    }
    vips_object_local(scope, resized);

    VipsImage* mask = rounded_mask(scope, pw, ph, radius);
    if (mask == NULL) {
        return -1;
    }
    VipsImage* picture;
    VipsImage* picture_bands[] = {resized, mask};
    if (vips_bandjoin(picture_bands, &picture, 2, NULL)) {
        return -1;
    }
    vips_object_local(scope, picture);

    // The shadow: the mask at 34 % on a margin wide enough for the blur, blurred, under black.
    const int margin = (int)(3 * sigma + 0.5);
    VipsImage *faint, *faint_bytes, *widened, *blurred, *black, *shadow;
    if (vips_linear1(mask, &faint, 0.34, 0, NULL)) {
        return -1;
    }
    vips_object_local(scope, faint);
    if (vips_cast_uchar(faint, &faint_bytes, NULL)) {
        return -1;
    }
    vips_object_local(scope, faint_bytes);
    if (vips_embed(faint_bytes, &widened, margin, margin, pw + 2 * margin, ph + 2 * margin, NULL)) {
        return -1;
    }
    vips_object_local(scope, widened);
    if (vips_gaussblur(widened, &blurred, sigma, NULL)) {
        return -1;
    }
    vips_object_local(scope, blurred);
    if (vips_black(&black, pw + 2 * margin, ph + 2 * margin, "bands", 3, NULL)) {
        return -1;
    }
    vips_object_local(scope, black);
    VipsImage* black_bytes;
    if (vips_cast_uchar(black, &black_bytes, NULL)) {
        return -1;
    }
    vips_object_local(scope, black_bytes);
    VipsImage* shadow_bands[] = {black_bytes, blurred};
    if (vips_bandjoin(shadow_bands, &shadow, 2, NULL)) {
        return -1;
    }
    vips_object_local(scope, shadow);

    const double top[3] = {0x1d, 0x3b, 0x8f};
    const double bottom[3] = {0xe0, 0x45, 0x7b};
    VipsImage* background =
        as_srgb(scope, clear ? transparent(scope, width, height) : gradient(scope, width, height, top, bottom));
    if (background == NULL) {
        return -1;
    }
    const int x = (width - pw) / 2, y = (height - ph) / 2;
    VipsImage* layers[] = {background, as_srgb(scope, shadow), as_srgb(scope, picture)};
    if (layers[1] == NULL || layers[2] == NULL) {
        return -1;
    }
    int modes[] = {VIPS_BLEND_MODE_OVER, VIPS_BLEND_MODE_OVER};
    int xs[] = {x - margin, x};
    int ys[] = {y - margin + drop, y};
    VipsArrayInt* xa = vips_array_int_new(xs, 2);
    VipsArrayInt* ya = vips_array_int_new(ys, 2);
    VipsImage *composed, *flat;
    const int failed = vips_composite(layers, &composed, 3, modes, "x", xa, "y", ya, NULL);
    vips_area_unref(VIPS_AREA(xa));
    vips_area_unref(VIPS_AREA(ya));
    if (failed) {
        return -1;
    }
    vips_object_local(scope, composed);
    if (clear) {
        flat = composed;
    } else if (vips_flatten(composed, &flat, NULL)) {
        return -1;
    } else {
        vips_object_local(scope, flat);
    }
    VipsImage* bytes;
    if (vips_cast_uchar(flat, &bytes, NULL)) {
        return -1;
    }
    vips_object_local(scope, bytes);
    return vips_pngsave(bytes, out, NULL);
}

int main(int argc, char** argv) {
    if (argc != 10 && !(argc == 11 && strcmp(argv[10], "none") == 0)) {
        fprintf(stderr, "usage: %s in.png out.png WIDTH HEIGHT PICTURE_WIDTH PICTURE_HEIGHT RADIUS SIGMA DROP [none]\n",
                argv[0]);
        return 2;
    }
    if (VIPS_INIT(argv[0])) {
        vips_error_exit(NULL);
    }
    VipsObject* scope = VIPS_OBJECT(vips_image_new());
    const int status = compose(scope, argc, argv);
    g_object_unref(scope);
    if (status) {
        vips_error_exit(NULL);
    }
    vips_shutdown();
    return 0;
}
