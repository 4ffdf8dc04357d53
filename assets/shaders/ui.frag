in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaCut;  // mask shapes: what is this transparent or less is outside
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTex, vUv);
    if (fragColor.a <= uAlphaCut) discard;
}
