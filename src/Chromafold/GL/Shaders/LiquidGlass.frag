#version 330 core
// The same maths as the CPU version (shadeLiquidGlassOnCpu): keep the two in step. Every picture
// is uploaded top row first and read back the same way, so window y grows downwards here.
out vec4 fragColor;
uniform sampler2D layer;
uniform sampler2D backdrop;
uniform vec2 layerSize;
uniform vec2 backdropSize;
uniform vec2 backdropScale;
uniform vec2 backdropOffset;
uniform vec4 tint;
uniform float edge;
uniform float refraction;
uniform float highlight;
uniform float highlightWidth;
uniform vec2 light;

float alphaAt(vec2 p) { return texture(layer, p / layerSize).a; }
vec4 backdropAt(vec2 q) { return texture(backdrop, q / backdropSize); }

void main() {
    vec2 p = gl_FragCoord.xy;
    float a = alphaAt(p);
    vec2 n = vec2(0.0);
    if (edge > 0.0) {
        float h = 0.5 * edge;
        n = vec2(alphaAt(p + vec2(h, 0.0)) - alphaAt(p - vec2(h, 0.0)),
                 alphaAt(p + vec2(0.0, h)) - alphaAt(p - vec2(0.0, h))) / (2.0 * h) * edge;
        float l = length(n);
        if (l > 1.0) {
            n /= l;
        }
    }
    vec2 s = (p + n * refraction) * backdropScale + backdropOffset;
    vec2 f = 0.35 * edge * backdropScale;
    vec4 color = 0.4 * backdropAt(s) + 0.15 * (backdropAt(s + vec2(-f.x, -f.y)) + backdropAt(s + vec2(f.x, -f.y)) +
                                               backdropAt(s + vec2(-f.x, f.y)) + backdropAt(s + vec2(f.x, f.y)));
    color = vec4(color.rgb * (1.0 - tint.a) + tint.rgb * tint.a, color.a * (1.0 - tint.a) + tint.a);
    float depth = clamp((a - 0.5) * 2.0 * edge, 0.0, edge);
    float band = 0.0;
    if (edge > 0.0) {
        band = highlightWidth > 0.0 ? 1.0 - smoothstep(0.0, highlightWidth, depth) : 0.0;
    }
    float l = length(n);
    float facing = 0.0;
    float away = 0.0;
    if (l > 1e-4) {
        float toward = -dot(n, light) / l;
        facing = max(0.0, toward);
        away = max(0.0, -toward);
    }
    float rim = min(1.0, 2.0 * l);
    float shine = clamp(band * rim * highlight * (1.0 + 4.0 * facing), 0.0, 1.0);
    float shade = clamp(band * rim * highlight * 1.5 * away, 0.0, 1.0);
    color.rgb *= 1.0 - shade;
    color = color * (1.0 - shine) + vec4(shine);
    color = clamp(color, 0.0, 1.0);
    fragColor = vec4(min(color.rgb, vec3(color.a)), color.a);
}
