in vec2 vUv;
in vec4 vColor;
in float vGrey;
uniform sampler2D uTex;
uniform float uAlphaCut;  // mask shapes: what is this transparent or less is outside
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTex, vUv);
    float luma = dot(fragColor.rgb, vec3(0.299, 0.587, 0.114));
    fragColor.rgb = mix(fragColor.rgb, vec3(luma), vGrey);
    if (fragColor.a <= uAlphaCut) discard;
}
