in vec2 vUv;
uniform sampler2D uTex;
uniform float uSize;
uniform float uAspect;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTex, vUv).rgb;
    vec2 p = (vUv - 0.5) * vec2(uAspect, 1.0);
    float r = length(p);
    float a = atan(p.y, p.x);
    float rays = 0.5 + 0.5 * sin(a * uSize * 9.0 + 2.0 * sin(a * uSize * 3.0));
    float flash = smoothstep(0.12, 0.55, r) * smoothstep(0.35, 0.9, rays) + smoothstep(0.45, 0.8, r) * 0.6;
    fragColor = vec4(mix(c, uColor.rgb, clamp(flash, 0.0, 1.0) * uColor.a), 1.0);
}
