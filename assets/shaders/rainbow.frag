in vec2 vUv;
uniform sampler2D uTex;
uniform float uTime;
uniform float uSpeed;
uniform float uColors;
uniform float uVision;
out vec4 fragColor;
vec3 hue(float h) {
    return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}
void main() {
    vec3 c = texture(uTex, vUv).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    vec3 band = hue(fract(vUv.y * max(uColors, 0.01) + vUv.x * 0.3 - uTime * uSpeed * 0.25));
    fragColor = vec4(mix(c, band * (0.35 + 0.65 * luma) + c * 0.25, clamp(uVision, 0.0, 1.0)), 1.0);
}
