// The mask holds each outline's colour and, in alpha, its thickness over 64 pixels.
// With RINGS and DIRS defined (a hard edge) the search has fixed bounds that the compiler
// unrolls into straight code, without a loop or a table lookup per pixel; WHOLE_PIXELS when
// the thickness is RINGS pixels exactly.
uniform sampler2D uTex;
uniform float uMaxRadius;
uniform float uBlur;  // pixels over which the outer edge fades out; 0 is a hard edge
out vec4 fragColor;
// The 16 directions around a pixel, every other one for 8: no sine or cosine per sample.
const vec2 kDirs[16] = vec2[16](
    vec2(1.0000000, 0.0000000),
    vec2(0.9238795, 0.3826834),
    vec2(0.7071068, 0.7071068),
    vec2(0.3826834, 0.9238795),
    vec2(0.0000000, 1.0000000),
    vec2(-0.3826834, 0.9238795),
    vec2(-0.7071068, 0.7071068),
    vec2(-0.9238795, 0.3826834),
    vec2(-1.0000000, 0.0000000),
    vec2(-0.9238795, -0.3826834),
    vec2(-0.7071068, -0.7071068),
    vec2(-0.3826834, -0.9238795),
    vec2(-0.0000000, -1.0000000),
    vec2(0.3826834, -0.9238795),
    vec2(0.7071068, -0.7071068),
    vec2(0.9238795, -0.3826834));
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    if (texelFetch(uTex, at, 0).a > 0.0) discard;
    ivec2 size = textureSize(uTex, 0) - 1;
#ifdef RINGS
    // Nearest ring first, as below: searched from the outside in, the last hit is the first.
    vec2 inv = 1.0 / vec2(size + 1);
    vec4 found = vec4(0.0);
    for (int ring = RINGS; ring >= 1; --ring) {
#ifdef WHOLE_PIXELS
        // A whole-pixel thickness puts the rings at whole pixels: every offset is a constant,
        // and the offsets two rings share are fetched once.
        float d = float(ring);
#else
        float d = uMaxRadius * float(ring) / float(RINGS);
#endif
        for (int k = DIRS - 1; k >= 0; --k) {
            vec2 q = vec2(at) + 0.5 + round(kDirs[k * (16 / DIRS)] * d);
            vec4 m = texture(uTex, q * inv);  // nearest, clamped to the edge by the sampler
            if (m.a > 0.0 && d <= m.a * 64.0 + 0.5) found = vec4(m.rgb, 1.0);
        }
    }
    if (found.a == 0.0) discard;
    fragColor = found;
#else
    // About a ring per pixel of thickness, and fewer directions for thin lines: a thin outline
    // costs few samples. A soft edge needs the distance finer, so it may take more rings.
    int rings = clamp(int(ceil(uMaxRadius)), 1, uBlur > 0.0 ? 24 : 8);
    int dirs = uMaxRadius <= 4.0 ? 8 : 16;
    int stride = 16 / dirs;
    for (int ring = 1; ring <= rings; ++ring) {
        float d = uMaxRadius * float(ring) / float(rings);
        for (int k = 0; k < dirs; ++k) {
            ivec2 q = clamp(at + ivec2(round(kDirs[k * stride] * d)), ivec2(0), size);
            vec4 m = texelFetch(uTex, q, 0);
            float radius = m.a * 64.0;
            if (m.a > 0.0 && d <= radius + 0.5) {
                float a = uBlur > 0.0 ? clamp((radius + 0.5 - d) / (uBlur + 0.5), 0.0, 1.0) : 1.0;
                fragColor = vec4(m.rgb, a);
                return;
            }
        }
    }
    discard;
#endif
}
