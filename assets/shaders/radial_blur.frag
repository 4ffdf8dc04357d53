in vec2 vUv;
uniform sampler2D uTex;
uniform float uIntensity;
uniform vec2 uCenter;
out vec4 fragColor;
void main() {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 10; ++i) {
        float t = float(i) / 9.0 * uIntensity;
        sum += texture(uTex, mix(vUv, uCenter, t)).rgb;
    }
    fragColor = vec4(sum / 10.0, 1.0);
}
