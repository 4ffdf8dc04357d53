layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGrey;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vGrey;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGrey = aGrey;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
