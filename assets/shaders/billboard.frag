in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uRound;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uColor * texture(uTex, vUv);
    if (uRound == 1) {
        float r = length(vUv - 0.5) * 2.0;
        c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.5;
    }
    fragColor = c;
}
