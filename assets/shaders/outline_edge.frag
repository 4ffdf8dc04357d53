// The mask holds each outline's colour and, in alpha, its thickness over 64 pixels.
uniform sampler2D uTex;
uniform float uMaxRadius;
uniform float uBlur;  // pixels over which the outer edge fades out; 0 is a hard edge
out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    if (texelFetch(uTex, at, 0).a > 0.0) discard;
    ivec2 size = textureSize(uTex, 0) - 1;
    // About a ring per pixel of thickness, and fewer directions for thin lines: a thin outline
    // costs few samples. A soft edge needs the distance finer, so it may take more rings.
    int rings = clamp(int(ceil(uMaxRadius)), 1, uBlur > 0.0 ? 24 : 8);
    int dirs = uMaxRadius <= 4.0 ? 8 : 16;
    float step = 6.2831853 / float(dirs);
    for (int ring = 1; ring <= rings; ++ring) {
        float d = uMaxRadius * float(ring) / float(rings);
        for (int k = 0; k < dirs; ++k) {
            float ang = float(k) * step;
            ivec2 q = clamp(at + ivec2(round(vec2(cos(ang), sin(ang)) * d)), ivec2(0), size);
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
}
