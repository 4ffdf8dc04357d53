in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    vec3 c = dir.y < 0.0 ? uHorizon * 0.85 : mix(uHorizon, uTop, pow(dir.y, 0.6));
    fragColor = vec4(c, 1.0);
}
