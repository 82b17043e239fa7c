// One source text for every stage and pass. Each program compiles it with one ENTRY_<name> macro
// defined, which selects the entry point's uniform block, its main() and, for the vertex entries,
// the vertex stage. Textures hold the picture's top row at row 0, as the CPU frames do; so in
// window coordinates y grows downwards over the picture and gl_FragCoord.y is the row from the top.
//
// The maths is the CPU renderer's (effect passes, colour math), in 32-bit floats.
#if defined(ENTRY_fullscreenVertex)

// One triangle covering the viewport: corners (-1, -1), (3, -1), (-1, 3) in clip space.
void main() {
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}

#elif defined(ENTRY_meshVertex)

layout(location = 0) in vec2 position; // unit square, y down
layout(location = 1) in vec4 color;
out vec3 meshColor;

void main() {
    // Row 0 of the target is the top of the picture, so y = 0 goes to clip y = -1.
    gl_Position = vec4(position.x * 2.0 - 1.0, position.y * 2.0 - 1.0, 0.0, 1.0);
    meshColor = color.rgb;
}

#else

out vec4 fragColor;
uniform sampler2D source; // texture unit 0, linear filtering, clamped to the edges

const float PI = 3.14159265358979;

// Each channel limited to 0...1, and NaN (undefined for clamp) made 0.
vec3 clamp01(vec3 c) { return mix(clamp(c, 0.0, 1.0), vec3(0.0), isnan(c)); }

// The hermite step with the edges in either order, as the CPU computes it.
float sstep(float e0, float e1, float x) {
    float t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

float glslMod(float x, float y) { return x - y * floor(x / y); }
vec2 glslMod(vec2 x, vec2 y) { return x - y * floor(x / y); }

float roundHalfAway(float x) { return sign(x) * floor(abs(x) + 0.5); }

// uv of this fragment: ((x + 0.5) / W, 1 - (y + 0.5) / H), v up.
vec2 fragUV(vec2 resolution) {
    return vec2(gl_FragCoord.x / resolution.x, 1.0 - gl_FragCoord.y / resolution.y);
}

// The source pixel under this fragment, unfiltered.
vec3 texel() { return texelFetch(source, ivec2(gl_FragCoord.xy), 0).rgb; }

// Bilinear sample at uv (v up); textures store the top row first.
vec3 sampleUV(vec2 uv) { return texture(source, vec2(uv.x, 1.0 - uv.y)).rgb; }

float linearToSrgb(float c) {
    float x = c <= 0.0 ? 0.0 : c;
    return x <= 0.0031308 ? 12.92 * x : 1.055 * pow(x, 1.0 / 2.4) - 0.055;
}

vec3 oklabToLinear(vec3 lab) {
    float l_ = lab.x + 0.3963377774 * lab.y + 0.2158037573 * lab.z;
    float m_ = lab.x - 0.1055613458 * lab.y - 0.0638541728 * lab.z;
    float s_ = lab.x - 0.0894841775 * lab.y - 1.2914855480 * lab.z;
    float l = l_ * l_ * l_;
    float m = m_ * m_ * m_;
    float s = s_ * s_ * s_;
    return vec3(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
                -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
                -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s);
}

vec3 srgbFromOklab(vec3 lab) {
    vec3 c = oklabToLinear(lab);
    return vec3(linearToSrgb(c.r), linearToSrgb(c.g), linearToSrgb(c.b));
}

// The passes that read only their own pixel, as functions of it and of their block's vector a,
// so a pass can also run them after its own work (see finish below).


vec3 mod289(vec3 x) { return x - floor(x / 289.0) * 289.0; }
vec4 mod289(vec4 x) { return x - floor(x / 289.0) * 289.0; }
vec4 permute(vec4 x) { return mod289((x * 34.0 + 1.0) * x); }
vec4 taylorInvSqrt(vec4 r) { return 1.79284291400159 - 0.85373472095314 * r; }

float snoise(vec3 v) {
    const vec2 C = vec2(1.0 / 6.0, 1.0 / 3.0);
    vec3 i = floor(v + dot(v, C.yyy));
    vec3 x0 = v - i + dot(i, C.xxx);
    vec3 g = step(x0.yzx, x0.xyz);
    vec3 l = 1.0 - g;
    vec3 i1 = min(g.xyz, l.zxy);
    vec3 i2 = max(g.xyz, l.zxy);
    vec3 x1 = x0 - i1 + C.xxx;
    vec3 x2 = x0 - i2 + C.yyy;
    vec3 x3 = x0 - 0.5;
    i = mod289(i);
    vec4 p = permute(permute(permute(i.z + vec4(0.0, i1.z, i2.z, 1.0)) + i.y + vec4(0.0, i1.y, i2.y, 1.0)) + i.x +
                     vec4(0.0, i1.x, i2.x, 1.0));
    const vec3 ns = vec3(2.0 * 0.142857142857, 0.5 * 0.142857142857 - 1.0, 0.142857142857);
    vec4 j = p - 49.0 * floor(p * ns.z * ns.z);
    vec4 x_ = floor(j * ns.z);
    vec4 y_ = floor(j - 7.0 * x_);
    vec4 x = x_ * ns.x + ns.yyyy;
    vec4 y = y_ * ns.x + ns.yyyy;
    vec4 h = 1.0 - abs(x) - abs(y);
    vec4 b0 = vec4(x.xy, y.xy);
    vec4 b1 = vec4(x.zw, y.zw);
    vec4 s0 = floor(b0) * 2.0 + 1.0;
    vec4 s1 = floor(b1) * 2.0 + 1.0;
    vec4 sh = -step(h, vec4(0.0));
    vec4 a0 = b0.xzyw + s0.xzyw * sh.xxyy;
    vec4 a1 = b1.xzyw + s1.xzyw * sh.zzww;
    vec3 g0 = vec3(a0.xy, h.x);
    vec3 g1 = vec3(a0.zw, h.y);
    vec3 g2 = vec3(a1.xy, h.z);
    vec3 g3 = vec3(a1.zw, h.w);
    vec4 norm = taylorInvSqrt(vec4(dot(g0, g0), dot(g1, g1), dot(g2, g2), dot(g3, g3)));
    g0 *= norm.x;
    g1 *= norm.y;
    g2 *= norm.z;
    g3 *= norm.w;
    vec4 m = max(0.6 - vec4(dot(x0, x0), dot(x1, x1), dot(x2, x2), dot(x3, x3)), 0.0);
    m = m * m;
    return 42.0 * dot(m * m, vec4(dot(g0, x0), dot(g1, x1), dot(g2, x2), dot(g3, x3)));
}

float softLight(float b, float k) {
    return b <= 0.5 ? 2.0 * b * k + b * b * (1.0 - 2.0 * k) : sqrt(b) * (2.0 * k - 1.0) + 2.0 * b * (1.0 - k);
}

vec3 filmGrain(vec3 t, vec4 a, vec2 resolution) {
    vec2 uv = fragUV(resolution);
    vec2 m = uv * resolution / max(a.y, 0.1);
    float offset = snoise(vec3(m.x / 2.0, m.y / 2.0, 0.0));
    float n = snoise(vec3(m.x, m.y, offset));
    float k = n * 0.5 + 0.5;
    vec3 blended = vec3(softLight(t.r, k), softLight(t.g, k), softLight(t.b, k));
    float lum = dot(t, vec3(0.299, 0.587, 0.114));
    float response = sstep(0.05, 0.5, lum);
    return clamp01(mix(t, blended, a.x * (1.0 - response * response * 0.5)));
}

vec3 exposureContrast(vec3 t, vec4 a) {
    vec3 c = t * a.x;
    return clamp01((c - 0.5) * (1.0 + a.y) + 0.5);
}

vec3 colorBalance(vec3 t, vec4 a) {
    float cr = a.x;
    float mg = a.y;
    float yb = a.z;
    return clamp01(vec3(t.r + 0.5 * cr - 0.25 * mg - 0.25 * yb, t.g - 0.25 * cr + 0.5 * mg - 0.25 * yb,
                        t.b - 0.25 * cr - 0.25 * mg + 0.5 * yb));
}

// A compiler may merge arithmetic across a stored and fetched texel, never across this: the bits
// of x, combined with a uniform nobody sets (0), so the value is unknown when compiling.
uniform uint opaqueZero;
vec3 opaque(vec3 x) { return uintBitsToFloat(floatBitsToUint(x) ^ uvec3(opaqueZero)); }

// What a 16-bit texture texel written with c reads back as: c scaled by 65535/65536, rounded to
// the nearest multiple of 1/65536 (ties to even), read as that count over 65535. Run between the
// passes of one program, so they give the very same picture as one pass each.
vec3 through16(vec3 c) {
    vec3 m = opaque(c) * (65535.0 / 65536.0);
    return opaque(roundEven(opaque(m) * 65536.0)) * (1.0 / 65535.0);
}

// Effect passes may run further one-pixel passes after their own (TAIL_STEPS of them, named by
// TAIL_STEP_0 ..., each with its vector in the block at binding point 1) and may write straight
// into an 8-bit target (THROUGH_16: the value is first what a 16-bit texel would read back).
#if defined(TAIL_STEPS)
layout(std140) uniform TailParams {
    vec2 resolution;
    vec2 _pad;
    vec4 a[4];
} tail;

vec3 filmGrainStep(vec3 t, vec4 a) { return filmGrain(t, a, tail.resolution); }
#endif

vec4 finish(vec4 colour) {
#if defined(TAIL_STEPS)
#if TAIL_STEPS > 0
    colour.rgb = TAIL_STEP_0(through16(colour.rgb), tail.a[0]);
#endif
#if TAIL_STEPS > 1
    colour.rgb = TAIL_STEP_1(through16(colour.rgb), tail.a[1]);
#endif
#if TAIL_STEPS > 2
    colour.rgb = TAIL_STEP_2(through16(colour.rgb), tail.a[2]);
#endif
#if TAIL_STEPS > 3
    colour.rgb = TAIL_STEP_3(through16(colour.rgb), tail.a[3]);
#endif
#endif
#if defined(THROUGH_16)
    colour.rgb = through16(colour.rgb);
#endif
    return colour;
}

#if defined(ENTRY_backdropFragment)

layout(std140) uniform BackdropParams {
    vec2 resolution;
    vec2 dir;
    float halfLength;
    int stopCount;
    vec2 _pad;
    vec4 stops[8]; // (position, r, g, b)
} params;

vec4 backdropFragment() {
    vec2 q = gl_FragCoord.xy / params.resolution - 0.5;
    float t = clamp((dot(q, params.dir) + params.halfLength) / (2.0 * params.halfLength), 0.0, 1.0);
    if (isnan(t)) {
        t = 0.0;
    }
    int count = clamp(params.stopCount, 1, 8);
    vec4 last = params.stops[count - 1];
    vec3 colour = params.stops[0].yzw;
    if (t >= last.x) {
        colour = last.yzw;
    } else {
        for (int i = 1; i < count; ++i) {
            vec4 b = params.stops[i];
            if (b.x >= t) {
                vec4 a = params.stops[i - 1];
                float f = b.x > a.x ? (t - a.x) / (b.x - a.x) : 0.0;
                colour = a.yzw + f * (b.yzw - a.yzw);
                break;
            }
        }
    }
    return vec4(clamp01(colour), 1.0);
}

void main() { fragColor = finish(backdropFragment()); }

#elif defined(ENTRY_meshFragmentOklab) || defined(ENTRY_meshFragmentPlain)

in vec3 meshColor;

vec4 meshFragmentOklab() { return vec4(clamp01(srgbFromOklab(meshColor)), 1.0); }
vec4 meshFragmentPlain() { return vec4(clamp01(meshColor), 1.0); }

#if defined(ENTRY_meshFragmentOklab)
void main() { fragColor = finish(meshFragmentOklab()); }
#else
void main() { fragColor = finish(meshFragmentPlain()); }
#endif

#elif defined(ENTRY_packFragment)

vec4 packFragment() { return vec4(clamp01(texel()), 1.0); }

void main() { fragColor = packFragment(); }

#elif defined(ENTRY_studioFragment)

// Switched by constants, as the glass below: STUDIO_SPLIT (the channels shifted apart, 0 or 1),
// STUDIO_GLOWS (how many backdrop glows, 0...4) and STUDIO_PATTERN (the pattern drawn, 0 for none).

layout(std140) uniform StudioParams {
    vec2 resolution;
    float glow;
    float grain;
    float grainSize;
    float vignette;
    float saturation;
    float chromaticAberration;
    int patternType;
    float patternSize;
    float patternOpacity;
    float patternThickness;
    vec4 patternColor;
    int glowCount;
    vec3 _pad;
    vec4 glowPos[4];   // (x, y, radius, intensity)
    vec4 glowColor[4]; // (r, g, b, 1)
} params;

float hash21(vec2 p) {
    vec2 q = fract(p * vec2(234.34, 435.345));
    float s = dot(q, q + vec2(34.23, 34.23));
    q += vec2(s, s);
    return fract(q.x * q.y);
}

float lineDist(float x) { return 0.5 - abs(fract(x) - 0.5); }

float hexDist(vec2 p) {
    vec2 r = vec2(1.0, 1.7320508);
    vec2 h = r * 0.5;
    vec2 a = glslMod(p, r) - h;
    vec2 b = glslMod(p - h, r) - h;
    vec2 g = dot(a, a) < dot(b, b) ? a : b;
    return max(dot(abs(g), normalize(vec2(1.0, 1.7320508))), abs(g.x));
}

float patternMask(vec2 uv, float aspect) {
    vec2 p = vec2(uv.x, uv.y / aspect) * params.patternSize;
    float aa = params.patternSize / params.resolution.x * 1.5;
    float th = params.patternThickness;
#if STUDIO_PATTERN == 1
    return 1.0 - sstep(th / 2.0 - aa, th / 2.0 + aa, min(lineDist(p.x), lineDist(p.y)));
#elif STUDIO_PATTERN == 2
    return 1.0 - sstep(th - aa, th + aa, length(fract(p) - 0.5));
#elif STUDIO_PATTERN == 3
    return 1.0 - sstep(0.6 * th - aa, 0.6 * th + aa, length(fract(p + 0.5) - 0.5));
#elif STUDIO_PATTERN == 4
    return 1.0 - sstep(th / 2.0 - aa, th / 2.0 + aa, lineDist(p.y));
#elif STUDIO_PATTERN == 5
    return 1.0 - sstep(th / 2.0 - aa, th / 2.0 + aa, lineDist(p.x));
#elif STUDIO_PATTERN == 6
    return 1.0 - sstep(th / 2.0 - aa, th / 2.0 + aa, lineDist((p.x + p.y) * 0.7071));
#elif STUDIO_PATTERN == 7
    vec2 f = abs(fract(p) - 0.5);
    float w = th / 2.0;
    float d = min(max(f.x - w, f.y - 0.32), max(f.y - w, f.x - 0.32));
    return 1.0 - sstep(-aa, aa, d);
#elif STUDIO_PATTERN == 8
    return glslMod(floor(p.x) + floor(p.y), 2.0);
#elif STUDIO_PATTERN == 9
    return 1.0 - sstep(th / 2.0 - aa, th / 2.0 + aa, lineDist(p.y + sin(p.x * 3.14159) * 0.35));
#elif STUDIO_PATTERN == 10
    vec2 q = (uv - 0.5) * vec2(1.0, 1.0 / aspect) * params.patternSize;
    return 1.0 - sstep(th / 2.0 - aa, th / 2.0 + aa, lineDist(length(q)));
#elif STUDIO_PATTERN == 11
    return 1.0 - sstep(th / 2.0 - aa, th / 2.0 + aa, 0.5 - hexDist(p));
#elif STUDIO_PATTERN == 12
    vec2 f = fract(p) - 0.5;
    float rad = 0.08;
    vec2 q = abs(f) - (0.5 - th / 2.0 - rad);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
    return sstep(-aa, aa, d);
#else
    return 0.0;
#endif
}

vec4 studioFragment() {
    vec2 resolution = params.resolution;
    vec2 uv = fragUV(resolution);
    float aspect = resolution.x / max(resolution.y, 1.0);
#if STUDIO_SPLIT
    vec2 d = (uv - 0.5) * params.chromaticAberration * 0.02;
    vec3 colour = vec3(sampleUV(uv + d).r, sampleUV(uv).g, sampleUV(uv - d).b);
#else
    vec3 colour = texel();
#endif
    float luma = dot(colour, vec3(0.2126, 0.7152, 0.0722));
    colour += colour * sstep(0.55, 1.0, luma) * params.glow * 0.6;
    colour = mix(vec3(luma), colour, params.saturation);
    vec2 c = uv - 0.5;
    colour *= clamp(1.0 - dot(c, c) * params.vignette * 1.6, 0.0, 1.0);
    for (int i = 0; i < STUDIO_GLOWS; ++i) {
        vec4 spot = params.glowPos[i];
        float d = length(vec2((uv.x - spot.x) * aspect, uv.y - spot.y));
        float a = spot.w * (1.0 - sstep(0.0, spot.z, d));
        colour = mix(colour, params.glowColor[i].rgb, clamp(a * a, 0.0, 1.0));
    }
#if STUDIO_PATTERN != 0
    colour = mix(colour, params.patternColor.rgb, patternMask(uv, aspect) * params.patternOpacity);
#endif
    float g = max(params.grainSize, 0.5);
    colour += vec3((hash21(floor(uv * resolution / g)) - 0.5) * params.grain * 0.16);
    colour += vec3((hash21(uv * resolution) - 0.5) * 1.5 / 255.0);
    return vec4(clamp01(colour), 1.0);
}

void main() { fragColor = finish(studioFragment()); }

#elif defined(ENTRY_glassFragment)

// What the parameters switch on or off comes in as constants, so each program holds only the
// code its glass runs (llvmpipe would run both sides of a branch on a uniform): GLASS_GRID,
// GLASS_ROUNDED (corner radius), GLASS_BEVEL, GLASS_SAMPLES (dispersion samples, 1 without),
// GLASS_FROST_ROUNDS (0, 3 or 4) and GLASS_FRESNEL, each 0 or 1 unless said otherwise.
layout(std140) uniform GlassParams {
    vec2 resolution;
    int shape; // 0 strips, 1 grid
    float cells;
    float distortion;
    float angle; // radians
    float aberration;
    float edge;
    float ior;
    float fresnel;
    float frost;
    float bevel;
    float cornerRadius;
    float cosAngle;
    float sinAngle;
    float footprint; // strips: how far one pixel reaches across the strips, in strips
} params;

// v turned by the pattern's angle (sign 1) or back (sign -1).
vec2 turn(vec2 v, float sign) {
    float s = sign * params.sinAngle;
    return vec2(v.x * params.cosAngle - v.y * s, v.x * s + v.y * params.cosAngle);
}

float glassHash(vec2 p) { return fract(sin(p.x * 127.1 + p.y * 311.7) * 43758.5453); }

float smoothMax2(vec2 a, float k) { return log(exp(k * a.x) + exp(k * a.y)) / k; }

// (normal x, normal y, rim, per-cell variation)
vec4 glassPattern(vec2 rho) {
#if !GLASS_GRID
    float sp = rho.x * params.cells;
    float t = (fract(sp) - 0.5) * 2.0;
    float v = glassHash(vec2(floor(sp), 0.0)) * 0.2 + 0.9;
    return vec4(sin(t * PI / 2.0), 0.0, cos(t * PI / 2.0), v);
#else
    vec2 q = rho * params.cells;
    vec2 l = fract(q) - 0.5;
    vec2 a = abs(l);
    float dist;
    vec2 normal;
#if GLASS_ROUNDED
    float k = 1.0 / (params.cornerRadius * 2.0 + 0.01);
    float m = smoothMax2(a, k);
    dist = 0.5 - m;
    const float e = 0.005;
    vec2 grad = vec2(smoothMax2(a + vec2(e, 0.0), k) - m, smoothMax2(a + vec2(0.0, e), k) - m) / e;
    // The side of the middle lines eases in (as sideOfMiddle on the CPU): no hairline there.
    normal = length(grad) > 0.01 ? normalize(grad) * (l / sqrt(l * l + 0.0025)) : vec2(0.0);
#else
    dist = 0.5 - max(a.x, a.y);
    normal = a.x > a.y ? vec2(l.x < 0.0 ? -1.0 : 1.0, 0.0) : vec2(0.0, l.y < 0.0 ? -1.0 : 1.0);
#endif
    if (dist < 0.0) {
        return vec4(0.0, 0.0, 0.0, 1.0);
    }
#if GLASS_BEVEL
    float s = sstep(0.0, params.bevel, dist);
    normal *= 1.0 - s;
    float rim = clamp(s, 0.0, 1.0);
#else
    normal = vec2(0.0);
    float rim = 1.0;
#endif
    float v = glassHash(floor(q)) * 0.2 + 0.9;
    return vec4(normal, rim, v);
#endif
}

vec2 refract2D(vec2 I, vec2 n, float eta) {
    float cosI = -dot(I, n);
    float k = eta * eta * (1.0 - cosI * cosI);
    if (k > 1.0) {
        return I - 2.0 * dot(n, I) * n;
    }
    return eta * I + (eta * cosI - sqrt(1.0 - k)) * n;
}

float fresnelSchlick(float cosTheta, float ior) {
    float r0 = (1.0 - ior) / (1.0 + ior);
    r0 *= r0;
    return r0 + (1.0 - r0) * pow(1.0 - cosTheta, 5.0);
}

vec3 kawase(vec2 uv, float r) {
    vec2 dx = vec2(r / params.resolution.x, 0.0);
    vec2 dy = vec2(0.0, r / params.resolution.y);
    return 0.4 * sampleUV(uv) +
           0.15 * (sampleUV(uv - dx) + sampleUV(uv + dx) + sampleUV(uv - dy) + sampleUV(uv + dy));
}

vec3 sampleWithFrost(vec2 uv) {
#if GLASS_FROST_ROUNDS == 0
    return sampleUV(uv);
#else
    float base = params.frost * 20.0;
#if GLASS_FROST_ROUNDS == 3
    return kawase(uv, 0.3 * base) * 0.2 + kawase(uv, 0.6 * base) * 0.3 + kawase(uv, base) * 0.5;
#else
    return kawase(uv, 0.25 * base) * 0.1 + kawase(uv, 0.5 * base) * 0.2 + kawase(uv, 0.75 * base) * 0.3 +
           kawase(uv, base) * 0.4;
#endif
#endif
}

vec3 glassShade(vec2 rho, vec2 uv, float aspect) {
    vec4 pattern = glassPattern(rho);
    vec2 n = turn(pattern.xy, -1.0);
    n.x /= aspect;
    n *= pattern.w;
    float cosTheta = max(pattern.z, 0.1);
    vec2 I = vec2(0.0, -1.0);
    vec2 R = refract2D(I, n, 1.0 / params.ior);
    float boost = 1.0 + (1.0 - pattern.z) * 0.3;
    vec2 offset = (R - I) / params.resolution * params.distortion * 0.5 * boost;
#if GLASS_SAMPLES > 1
    float dispersion = params.aberration * 0.5;
    vec3 acc = vec3(0.0);
    vec3 wsum = vec3(0.0);
    for (int i = 0; i < GLASS_SAMPLES; ++i) {
        float t = float(i) / float(GLASS_SAMPLES - 1);
        float scale = 1.0 + (t - 0.5) * 2.0 * dispersion;
        vec3 w = vec3(exp(-4.0 * t * t), exp(-4.0 * (t - 0.5) * (t - 0.5)), exp(-4.0 * (t - 1.0) * (t - 1.0)));
        acc += sampleWithFrost(uv + offset * scale) * w;
        wsum += w;
    }
    vec3 colour = acc / max(wsum, vec3(0.001));
#else
    vec3 colour = sampleWithFrost(uv + offset);
#endif
#if GLASS_FRESNEL
    float F = fresnelSchlick(cosTheta, params.ior);
    colour = mix(colour, colour * 1.3 + 0.1, F * params.fresnel * 0.5);
#endif
    return colour;
}

vec4 glassFragment() {
    vec2 resolution = params.resolution;
    vec2 uv = fragUV(resolution);
    float aspect = resolution.x / resolution.y;
    vec2 c = uv - 0.5;
    vec2 rho = turn(vec2(c.x * aspect, c.y), 1.0);
#if !GLASS_GRID
    // A pixel across a strip boundary blends the shades of both sides by coverage. llvmpipe skips
    // a loop no fragment of a group enters, so the second shade is written as one.
    float sp = rho.x * params.cells;
    float b = roundHalfAway(sp);
    float below = 0.5 + (b - sp) / max(params.footprint, 1e-6);
    bool straddles = below > 0.0 && below < 1.0;
    vec3 colour = glassShade(straddles ? vec2((b - 0.001) / params.cells, rho.y) : rho, uv, aspect);
    for (int i = 0; i < (straddles ? 1 : 0); ++i) {
        vec3 hi = glassShade(vec2((b + 0.001) / params.cells, rho.y), uv, aspect);
        colour = mix(hi, colour, below);
    }
#else
    vec3 colour = glassShade(rho, uv, aspect);
#endif
    return vec4(clamp01(colour), 1.0);
}

void main() { fragColor = finish(glassFragment()); }

#else // the passes on EffectParams

layout(std140) uniform EffectParams {
    vec2 resolution;
    vec2 _pad;
    vec4 a;
    vec4 b;
    vec4 c;
    vec4 d;
} params;

#if defined(ENTRY_chromaticAberrationFragment)

vec4 chromaticAberrationFragment() {
    vec2 uv = fragUV(params.resolution);
    vec2 d = uv - 0.5;
    float r = length(d);
    if (r < 0.01) {
        return vec4(texel(), 1.0);
    }
    vec2 s = (d / r) * params.a.x * r;
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = 0; i < 8; ++i) {
        float t = float(i) / 7.0;
        float w = 1.0 - abs(t - 0.5) * 0.5;
        sum.r += sampleUV(uv + s * (t + 0.5)).r * w;
        sum.g += sampleUV(uv + s * t).g * w;
        sum.b += sampleUV(uv + s * (t - 0.5)).b * w;
        total += w;
    }
    return vec4(clamp01(sum / total), 1.0);
}

void main() { fragColor = finish(chromaticAberrationFragment()); }

#elif defined(ENTRY_filmGrainFragment)

void main() { fragColor = finish(vec4(filmGrain(texel(), params.a, params.resolution), 1.0)); }

#elif defined(ENTRY_exposureContrastFragment)

void main() { fragColor = finish(vec4(exposureContrast(texel(), params.a), 1.0)); }

#elif defined(ENTRY_colorBalanceFragment)

void main() { fragColor = finish(vec4(colorBalance(texel(), params.a), 1.0)); }

#elif defined(ENTRY_watercolorFragment)

float wcHash(vec2 p) {
    vec3 a = fract(vec3(p.x, p.y, p.x) * 0.1031);
    float s = dot(a, vec3(a.y + 33.33, a.z + 33.33, a.x + 33.33));
    a += vec3(s);
    return fract((a.x + a.y) * a.z);
}

float wcNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(wcHash(i), wcHash(i + vec2(1.0, 0.0)), f.x), mix(wcHash(i + vec2(0.0, 1.0)), wcHash(i + vec2(1.0, 1.0)), f.x),
               f.y);
}

float fbm(vec2 p, int octaves) {
    float sum = 0.0;
    float amplitude = 0.5;
    float scale = 1.0;
    for (int k = 0; k < octaves; ++k) {
        sum += amplitude * wcNoise(p * scale);
        amplitude *= 0.5;
        scale *= 2.0;
    }
    return sum;
}

vec4 watercolorFragment() {
    vec2 resolution = params.resolution;
    vec2 uv = fragUV(resolution);
    float edgeIntensity = params.a.x;
    float colorBleed = params.a.y;
    float paperTexture = params.a.z;
    vec3 centre = texel();
    vec3 gx = sampleUV(uv + vec2(3.0 / resolution.x, 0.0)) - sampleUV(uv - vec2(3.0 / resolution.x, 0.0));
    vec3 gy = sampleUV(uv + vec2(0.0, 3.0 / resolution.y)) - sampleUV(uv - vec2(0.0, 3.0 / resolution.y));
    vec2 gd = vec2(length(gx), length(gy));
    float gm = length(gd);
    vec2 flow = vec2(-gd.y, gd.x);
    if (length(flow) > 0.001) {
        flow = normalize(flow);
    }
    vec2 turbulence = vec2(fbm(uv * 3.0, 4), fbm(uv * 3.0 + vec2(5.2, 8.3), 4)) - 0.5;
    float wet = sstep(0.35, 0.65, fbm(uv * 5.0, 4));
    float k = sstep(0.1, 0.4, gm);
    vec2 drift = turbulence * 2.0 * (1.0 - k) + (flow + turbulence * 0.3) * k;
    int count = int(mix(8.0, 16.0, wet));
    vec3 bled = vec3(0.0);
    float total = 0.0;
    for (int i = 0; i < count; ++i) {
        float angle = float(i) * 3.14159 * 2.0 / float(count);
        vec2 dir = normalize(vec2(cos(angle), sin(angle)) * 0.4 + drift * 0.6);
        float reach = colorBleed * 0.02 * (0.8 + wet * 1.5);
        for (int d = 1; d <= 3; ++d) {
            float w = 1.0 / (float(d) * (1.5 - wet * 0.5));
            bled += sampleUV(uv + dir * float(d) * reach) * w;
            total += w;
        }
    }
    bled /= total;
    vec2 shift = turbulence * 0.01;
    vec3 ex = sampleUV(uv + vec2(2.0 / resolution.x, 0.0) + shift) - sampleUV(uv - vec2(2.0 / resolution.x, 0.0) - shift);
    vec3 ey = sampleUV(uv + vec2(0.0, 2.0 / resolution.y) + shift) - sampleUV(uv - vec2(0.0, 2.0 / resolution.y) - shift);
    float edge = length(ex) + length(ey);
    vec3 colour = mix(centre, bled, 0.5 + 0.35 * wet);
    colour *= 1.0 - sstep(0.0, 0.8, edge * edgeIntensity * 4.0);
    for (int i = 0; i < (paperTexture > 0.01 ? 1 : 0); ++i) {
        float paper = fbm(uv * 60.0, 3) * 0.15 + 0.925;
        colour = mix(colour, colour * paper, paperTexture * 0.5);
    }
    return vec4(clamp01(colour), 1.0);
}

void main() { fragColor = finish(watercolorFragment()); }

#elif defined(ENTRY_progressiveBlurFragment)

vec4 progressiveBlurFragment() {
    vec2 resolution = params.resolution;
    vec2 uv = fragUV(resolution);
    vec2 a0 = params.a.xy;
    vec2 L = params.a.zw - a0;
    float lenSq = dot(L, L);
    float startBlur = params.b.x;
    float endBlur = params.b.y;
    float quality = params.b.z;
    vec2 dir = params.b.w == 0.0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    float radius = startBlur;
    if (lenSq >= 0.0001) {
        float t = clamp(dot(uv - a0, L) / lenSq, 0.0, 1.0);
        radius = mix(startBlur, endBlur, t);
    }
    // Below half a pixel the texel stays as it is: no samples, and a weight sum of 1.
    vec3 colour = texel();
    float sigma = radius / 3.0;
    float stepSize = max(1.0, radius / 64.0);
    int n = radius >= 0.5 ? int(min(ceil(radius / stepSize) * quality, 64.0)) : 0;
    float wsum = 1.0;
    vec2 pixel = 1.0 / resolution;
    for (int i = 1; i <= n; ++i) {
        float o = float(i) * stepSize;
        float w = exp(-o * o / (2.0 * sigma * sigma));
        colour += (sampleUV(uv + dir * pixel * o) + sampleUV(uv - dir * pixel * o)) * w;
        wsum += 2.0 * w;
    }
    return vec4(clamp01(colour / wsum), 1.0);
}

void main() { fragColor = finish(progressiveBlurFragment()); }

#endif
#endif // the passes on EffectParams
#endif // fragment stage
