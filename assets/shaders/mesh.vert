// TEXTURED and FOG (defined by the renderer for the variants that need them) add the texture
// coordinates and the world position: a software rasteriser interpolates every output per pixel.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
#ifdef FOG
    vWorld = w.xyz;
#endif
    vNormal = mat3(m) * aNormal;
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProj * w;
}
