// An outlined part into the outline mask: its colour and thickness come with each instance.
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
layout(location = 8) in vec4 aMask;
uniform mat4 uViewProj;
flat out vec4 vMask;
void main() {
    vMask = aMask;
    gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0));
}
